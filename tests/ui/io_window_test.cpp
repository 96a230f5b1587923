#include "ui/io/io_window.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/driver_loader.h"
#include "core/io/modbus_card.h"
#include "core/io/simulated_card.h"
#include "core/platform/shared_library.h"
#include "core/station/command_table.h"
#include "dialog_helpers.h"
#include "support/named_bits.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/named_controls.h"
#include "ui/io/bit_properties.h"
#include "ui/io/bit_properties_dialog.h"
#include "ui/io/counters_window.h"
#include "ui/io/io_bit_box.h"
#include "ui/io/io_card.h"

namespace sheetline {
namespace {

using test::Eventually;

// Each line holds a bit's number and name and, after "=", the state wanted of it: bit 1 is awaited
// on, bit 2 must be on, bits 0 and 3 ask for nothing.
constexpr const char* kNames =
    "0 Start\r\n"
    "1 Sheet in=W\r\n"
    "2 Guard=O\r\n"
    "3 Knife down\r\n";

TEST(IoCard, SimulationOfAllBitsAndTheButtonThatFollows) {
  // The returned caption and tag describe the next click, not the present state: once all is
  // cleared the button offers "Set simu" with tag 1, and once all is set "Clear simu" with tag 0.
  const TSimuButton cleared = SetAllBitsSimulated(test::Card(), false);
  EXPECT_EQ(cleared.Caption, "Set simu");
  EXPECT_EQ(cleared.Tag, 1);
  EXPECT_FALSE(test::Card().GetBitSimulated(47));
  const TSimuButton set = SetAllBitsSimulated(test::Card(), true);
  EXPECT_EQ(set.Caption, "Clear simu");
  EXPECT_EQ(set.Tag, 0);
  for (int bit = 0; bit < TIoBits::kBits; ++bit) EXPECT_TRUE(test::Card().GetBitSimulated(bit)) << bit;
}

TEST(BitProperties, AnAnswerGoesIntoTheNameLine) {
  test::TTempFolder folder;
  const std::string names = folder.Write("ionames.txt", kNames);
  const std::string standard = folder.Write("posnames.txt", "Start\nStop\n");
  TIoBits bits(test::Card(), names, standard);
  TBitProperties properties = ReadBitProperties(bits, 3);
  EXPECT_EQ(properties.StandardNames, (std::vector<std::string>{"Start", "Stop"}));
  // -1 means that the name is none of the standard ones; "Knife down" is in neither line of the
  // file.
  EXPECT_EQ(properties.PosIndex, -1);
  EXPECT_EQ(properties.Name, "Knife down");
  properties.Name = "Knife=down;now";  // would end the name in its line
  properties.MustBeOn = mustWaitOn;
  properties.Inverted = true;
  properties.Filter = 5;
  ApplyBitProperties(bits, 3, properties);
  // "=" and ";" are dropped from the name. After the "=" come i for inverted, W for awaited on and
  // the filter 5.
  EXPECT_EQ(bits.OrigNames[3], "3 Knifedownnow=iW5");
  EXPECT_TRUE(bits.NamesChanged);
  // Index 1 picks "Stop" from the standard names.
  properties.PosIndex = 1;
  properties.Name = "Stop";
  properties.Inverted = false;
  properties.MustBeOn = mustDoC;
  properties.Filter = 3;
  ApplyBitProperties(bits, 3, properties);
  // Not inverted, mustDoC and a filter of 3 add nothing to the line, so even the "=" is left out.
  EXPECT_EQ(bits.OrigNames[3], "3 Stop");
  EXPECT_EQ(BitHint(bits.Bit(3)), "3 Stop 3 Stop");
}

// The operator at the Input/Output window on a name file of the test's own.
class IoWindow : public testing::Test {
 protected:
  void SetUp() override {
    test::Card().Reset();
    // As the station starts its machine.
    test::Machine().Counters().Start(TCounters::kDefaultSetup);
    NamesFile = Place.WorkFile("ionames.txt");
    test::WriteText(NamesFile, kNames);
    Bits = std::make_unique<test::TNamedBits>(NamesFile, Place.WorkFile("posnames.txt"));
    Window = std::make_unique<TFormIO>(Bits->Bits, test::Machine().Counters());
  }
  void TearDown() override { Window.reset(); }

  // Members are destroyed in reverse order: the window goes before the bits it shows, and the
  // workplace that gives the file paths goes last.
  test::TSettingsWorkplace Place;
  test::TCollectedMessages Messages;  // posnames.txt is missing: said once
  std::string NamesFile;
  std::unique_ptr<test::TNamedBits> Bits;
  std::unique_ptr<TFormIO> Window;
};

TEST_F(IoWindow, ClickingASimulatedInputLetsAWaitingProgramOn) {
  Window->SetAllSimulated(true);
  // The program waits for bit 3, adds 1 to "passed?" and then pauses. The variable starts at 0, so
  // a value of 1 shows that it got past the wait once.
  test::TProgramRunner runner(
      "Program: P start Begin, 1\n"
      "Label: Begin\n"
      "  CondAInpOn: 3 Knife down\n"
      "  Calc: p passed? + 1\n"
      "  Pause:\n"
      "  Double: passed?=0\n");
  runner.Program("P").StartAndRun();
  // The click must come after the program has begun to wait; otherwise it could find the bit
  // already on, and no waiting would be tested.
  ASSERT_TRUE(Eventually([&] { return runner.Program("P").Snapshot().WaitingInStep; }));
  EXPECT_EQ(Window->BitIndexOf("3 Knife down"), 3);
  QTest::mouseClick(Window->BitBox(3), Qt::LeftButton);
  EXPECT_TRUE(test::Card().GetBit(3));
  // The program goes on in its own time, so the result is waited for, while the card's bit is
  // checked at once.
  EXPECT_TRUE(Eventually([&] { return runner.Value("passed?") == 1; }));
  // The poll reads the card back without switching anything.
  test::Card().SetBit(0, true);
  Window->Timer1Timer();
  EXPECT_TRUE(Window->BitBox(0)->isChecked());
  EXPECT_TRUE(Window->IoBits().ValueOfName("Start"));
}

// "1 Sheet in" is awaited on, "2 Guard" required on: both missing, one yellow, one red.
TEST_F(IoWindow, StatesShowInColour) {
  EXPECT_TRUE(test::Card().GetBit(2));  // the name line switched it to its normal state
  test::Card().SetBit(1, false);
  test::Card().SetBit(2, false);
  EXPECT_FALSE(Window->Timer1->isActive());  // polled only while shown
  Window->show();
  EXPECT_TRUE(Window->Timer1->isActive());
  Window->hide();
  EXPECT_FALSE(Window->Timer1->isActive());
  // The timer stands still while the window is hidden, so the poll is called by hand.
  Window->Timer1Timer();
  EXPECT_EQ(Window->BitBox(1)->StateColor(), QColor(255, 255, 0));
  EXPECT_EQ(Window->BitBox(2)->StateColor(), QColor(255, 0, 0));
  EXPECT_EQ(Window->BitBox(2)->accessibleDescription(), "must be on");
  // An invalid colour means no mark: nothing is asked of bit 3, so its being off is no fault.
  EXPECT_FALSE(Window->BitBox(3)->StateColor().isValid());
  test::Card().SetBit(2, true);
  Window->Timer1Timer();
  EXPECT_FALSE(Window->BitBox(2)->StateColor().isValid());
  // The style sheet must be empty again as well, so that the box returns to its ordinary look.
  EXPECT_TRUE(Window->BitBox(2)->styleSheet().isEmpty());
}

TEST_F(IoWindow, ThePropertiesDialogRenamesABitAndTheFileIsWrittenOnClose) {
  // Scheduled before the right click, because that click does not return until the dialog is
  // closed.
  test::WhenShown<TFormAskBit>(true, [](TFormAskBit& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Bit properties");
    EXPECT_EQ(dialog.EditName->currentText(), "Knife down");
    dialog.EditName->setEditText("Knife");
    // The buttons' ids are the states themselves, so the wanted one is found by its constant.
    dialog.StateButtons->button(mustOn)->click();
  });
  QTest::mouseClick(Window->BitBox(3), Qt::RightButton);
  EXPECT_EQ(Window->BitBox(3)->text(), "3 Knife");
  Window->ButtonClose->click();
  // The new name and the O for "must be on" stand in one line, with the file's CR LF ending kept.
  EXPECT_NE(test::FileText(NamesFile).find("3 Knife=O\r\n"), std::string::npos);
}

TEST_F(IoWindow, TheSimulationButtonAlternates) {
  // The caption starts with a capital S in "Simu"; the captions set by clicks have a small one.
  EXPECT_EQ(Window->ButtonClearSimu->text(), "Clear Simu");
  Window->ButtonClearSimu->click();
  EXPECT_EQ(Window->ButtonClearSimu->text(), "Set simu");
  EXPECT_FALSE(test::Card().GetBitSimulated(10));
  Window->ButtonClearSimu->click();
  EXPECT_EQ(Window->ButtonClearSimu->text(), "Clear simu");
  EXPECT_TRUE(test::Card().GetBitSimulated(10));
}

TEST_F(IoWindow, AZeroMultiplierShowsZeroAndCountsByTheSmallestStep) {
  TFrameCounter& encoder = *Window->Counters->Row(TCounters::kEncoderRow);
  EXPECT_DOUBLE_EQ(Window->EncoderMultiplier(), 0.071439);
  encoder.ParamMult->SetValue(0);
  EXPECT_EQ(encoder.ParamMult->GetValue(), 0);
  const int counter = test::Machine().Counters().EncoderCounter();
  test::Card().SetCounter(counter, 0);
  // The field shows 0, yet the count still moves by 0.00001 a pulse: 100000 pulses make 1,
  // negative because of the swapped direction.
  test::Card().MovePulses(counter, 100000);
  // (The encoder row counts the other way: its swap box is checked.)
  EXPECT_NEAR(test::Card().ReadCounter(counter), -1.0, 1e-9);
  // "Cl&ear" applies the rows as they stand: a 0 goes to the card as 0.
  Messages.Answers = {false, true};
  Window->ButtonClear->click();
  EXPECT_NEAR(test::Card().ReadCounter(counter), -1.0, 1e-9);  // declined: nothing changed
  Window->ButtonClear->click();
  test::Card().MovePulses(counter, 100000);
  // Now the multiplier on the card is really 0, so the same 100000 pulses leave the count at
  // exactly 0.
  EXPECT_EQ(test::Card().ReadCounter(counter), 0);
  EXPECT_EQ(Messages.Messages.back(), "Input/Output: Sure to clear counter!");
}

// With a driver library in place of the simulated card the window's poll reads the
// card through it, and through nothing else.
TEST(IoWindowDriver, ThePollReadsTheCardThroughTheDriverLibrary) {
  test::TSettingsWorkplace place;
  test::TCollectedMessages messages;
  std::string error;
  const std::optional<TDriverFunctions> driver = LoadDriverLibrary(LOGGING_CARD_DRIVER, error);
  ASSERT_TRUE(driver) << error;
  const TSharedLibrary library = TSharedLibrary::Open(LOGGING_CARD_DRIVER, error);
  const auto logged = reinterpret_cast<const char* (*)()>(library.Symbol("LoggedCalls"));
  const auto clear = reinterpret_cast<void (*)()>(library.Symbol("ClearLoggedCalls"));
  ASSERT_TRUE(logged && clear);
  {
    TLibraryCard card(*driver);
    TCounters counters(card);
    // As the station starts its machine.
    counters.Start(TCounters::kDefaultSetup);
    EXPECT_NE(std::string(logged()).find("EnableIO"), std::string::npos);
    TIoBits bits(card, place.WorkFile("ionames.txt"), place.WorkFile("posnames.txt"));
    TFormIO window(bits, counters);
    clear();
    window.Timer1Timer();
    EXPECT_EQ(std::string(logged()), "GetGate GetGate GetGate GetGate GetGate GetGate ReadCounter ReadCntSpeed ");
    EXPECT_TRUE(window.BitBox(0)->isChecked());
    EXPECT_FALSE(window.BitBox(1)->isChecked());
    EXPECT_TRUE(window.BitBox(2)->isChecked());
    EXPECT_TRUE(window.BitBox(42)->isChecked());
    EXPECT_EQ(window.Counter1->GetValue(), 12.5);
    EXPECT_EQ(window.Counter1Speed->GetValue(), 3);
  }
}

// On a card whose link is down the window lights its lamp and greys the bits the link
// brings; the station's own bits stay as they are. A card in the station shows no lamp.
TEST(IoWindowLink, ALinkDownIsShownAndTheBitsItBringsGreyed) {
  test::TSettingsWorkplace place;
  TModbusOptions options;
  options.Host = "127.0.0.1";
  options.Port = 1;  // nobody listens: the link stays down
  std::string error;
  ASSERT_TRUE(ReadModbusMap("bit 0-7 input 0\nbit 8 coil 0\n", options.Map, error)) << error;
  TModbusCard card(std::move(options));
  TCounters counters(card);
  TIoBits bits(card, place.WorkFile("ionames.txt"), "");
  TFormIO window(bits, counters);
  window.show();
  card.SetBitSimulated(2, true);
  window.Timer1Timer();
  EXPECT_TRUE(FindControl<QWidget>(window, "PanelLink")->isVisible());
  EXPECT_TRUE(FindControl<TvRndLed>(window, "LedLink")->IsLit());
  EXPECT_EQ(FindControl<QLabel>(window, "LabelLink")->text(), "Link down");  // what the lamp says
  EXPECT_FALSE(window.BitBox(1)->isEnabled());
  EXPECT_FALSE(window.BitBox(8)->isEnabled());
  EXPECT_TRUE(window.BitBox(2)->isEnabled());   // simulated: the station's
  EXPECT_TRUE(window.BitBox(20)->isEnabled());  // not on the server

  TSimulatedCard own;
  TCounters own_counters(own);
  TIoBits own_bits(own, place.WorkFile("ionames.txt"), "");
  TFormIO own_window(own_bits, own_counters);
  own_window.show();
  EXPECT_FALSE(FindControl<QWidget>(own_window, "PanelLink")->isVisible());
}

// The plant's lamp shows only while the station is in the plant, lit while its broker
// is not reached, with the link's state in its hint.
TEST(IoWindowLink, ThePlantLinksState) {
  test::TSettingsWorkplace place;
  TSimulatedCard card;
  TCounters counters(card);
  TIoBits bits(card, place.WorkFile("ionames.txt"), "");
  TPlantStatus plant;
  TFormIO window(bits, counters, nullptr, nullptr, &plant);
  window.show();
  auto* panel = FindControl<QWidget>(window, "PanelPlant");
  auto* lamp = FindControl<TvRndLed>(window, "LedPlant");
  window.Timer1Timer();
  EXPECT_FALSE(panel->isVisible());
  plant.Set(TPlantState::Lost, "the broker 127.0.0.1:1883 is lost: the connection was closed");
  window.Timer1Timer();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(lamp->IsLit());
  EXPECT_EQ(lamp->toolTip().toStdString(), "Plant: the broker 127.0.0.1:1883 is lost: the connection was closed");
  plant.Set(TPlantState::Up, "connected to 127.0.0.1:1883 as plant/press");
  window.Timer1Timer();
  EXPECT_FALSE(lamp->IsLit());
}

}  // namespace
}  // namespace sheetline
