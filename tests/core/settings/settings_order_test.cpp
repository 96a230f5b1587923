#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "core/platform/file_io.h"
#include "core/settings/ini_read_order.h"
#include "core/settings/registry_source.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TCollectedMessages;
using test::TSettingsWorkplace;
using test::WriteText;

const std::string kUserKey = "HKEY_CURRENT_USER\\software\\Vemla\\sheetline";
const std::string kMachineKey = "HKEY_LOCAL_MACHINE\\software\\Vemla\\sheetline";

std::vector<std::string> SourceNames(TIniReadOrder& order, const std::string& text) {
  std::vector<std::string> names;
  const TOneReadOrder* resolved = order.OrderFor(text);
  if (!resolved) return names;
  for (const auto& entry : resolved->Entries)
    names.push_back(entry.Name + (entry.Flags.empty() ? "" : "|" + entry.Flags) + (entry.Source ? "" : " (none)"));
  return names;
}

TEST(SettingsOrder, OrderTextsResolveToTheirSources) {
  TSettingsWorkplace place;
  auto order = place.NewOrder();
  const std::string local = place.WorkFile("sheetline.ini");
  const std::string beside = place.ProgFile("sheetline.ini");
  // The ini files missing: they never become sources, but keep their places.
  EXPECT_EQ(SourceNames(*order, ""),
            (std::vector<std::string>{kUserKey, local + "|n (none)", kMachineKey, beside + " (none)"}));
  WriteText(local, "");
  WriteText(beside, "");
  order->ResetSources();
  const std::vector<std::string> u{kUserKey, local + "|n", kMachineKey, beside};
  EXPECT_EQ(SourceNames(*order, " U "), u);
  EXPECT_EQ(SourceNames(*order, "P"), (std::vector<std::string>{kUserKey + "\\", local + "|n", kMachineKey, beside}));
  EXPECT_EQ(SourceNames(*order, "L"), (std::vector<std::string>{local + "|n", kMachineKey, beside}));
  EXPECT_EQ(SourceNames(*order, "M"), (std::vector<std::string>{kMachineKey, beside}));
  EXPECT_EQ(SourceNames(*order, "G"), (std::vector<std::string>{beside}));
  // Letters are case-sensitive, a source listed twice is kept once, and "-" is no order.
  EXPECT_EQ(SourceNames(*order, "uI"), (std::vector<std::string>{kUserKey, beside}));
  EXPECT_EQ(SourceNames(*order, "uuu"), (std::vector<std::string>{kUserKey}));
  EXPECT_EQ(order->OrderFor("-"), nullptr);
  // %PROGDIR% ends with "/" and the template adds one: the doubled separator is gone.
  EXPECT_EQ(beside.find("//"), std::string::npos);
}

TEST(SettingsOrder, UserKeyWinsAfterTheFirstWrite) {
  TSettingsWorkplace place;
  WriteText(place.ProgFile("sheetline.ini"), "[Pos]\nFormProg=1,1,1,1\n");
  auto order = place.NewOrder();
  EXPECT_EQ(order->ReadValue("U", "Pos", "FormProg", "none"), "1,1,1,1");
  order->WriteValue("U", "Pos", "FormProg", "2,2,2,2");
  EXPECT_EQ(order->ReadValue("U", "Pos", "FormProg", "none"), "2,2,2,2");
  EXPECT_NE(FileText(place.UserStore()).find("FormProg=2,2,2,2"), std::string::npos);
  EXPECT_EQ(FileText(place.ProgFile("sheetline.ini")), "[Pos]\nFormProg=1,1,1,1\n");
  EXPECT_EQ(FileText(place.MachineStore()), "");
}

// Lines that are no setting, and what follows a NUL byte, would be lost by a write: the
// file as it was stands beside it first, told once; a file without such lines gets no copy.
TEST(SettingsOrder, AnIniFileWithLinesThatAreNoSettingIsCopiedBeforeItIsWritten) {
  TSettingsWorkplace place;
  TCollectedMessages messages;
  const std::string ini = place.WorkFile("sheetline.ini");
  struct Case {
    std::string Text;
    bool Whole;
  };
  const Case cases[] = {
      {"[S]\nA=1\nnot a key\n", false},
      {std::string("[S]\nA=1\n\0[T]\nB=2\n", 14), false},
      {"[S]\n; a note\nA=1\n\n", true},
      {" [ S ] \nA=1\n", true},
      // A header never closed, and what stands after one, are passed by.
      {"[S]\nA=1\n[Big\nB=2\n", false},
      {"[S]\nA=1\n[Big=2\n", false},
      {"[S] more\nA=1\n", false},
  };
  for (const auto& [text, whole] : cases) {
    WriteText(ini, text);
    std::filesystem::remove(ini + ".bak");
    messages.Messages.clear();
    auto order = place.NewOrder();
    order->Vars.SetVar("x", "%LOCALDIR%/sheetline.ini;");
    order->WriteValue("x", "S", "K", "1");
    order->WriteValue("x", "S", "K", "2");
    EXPECT_NE(FileText(ini).find("K=2"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(ini + ".bak"), !whole) << text;
    if (!whole) {
      EXPECT_EQ(FileText(ini + ".bak"), text);
    }
    EXPECT_EQ(messages.Messages.size(), whole ? 0u : 1u) << text;
  }
}

// Pipes where "vini.ini" and an ini file should be: read as empty, never waited for.
TEST(SettingsOrder, PipesAreNoSettingsFiles) {
  TSettingsWorkplace place;
  ASSERT_EQ(::mkfifo(place.WorkFile("vini.ini").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(place.WorkFile("sheetline.ini").c_str(), 0600), 0);
  StartSettings();
  EXPECT_EQ(ReadSetting("U", "Pos", "FormProg", "none"), "none");
  EXPECT_FALSE(CanAppendFile(place.WorkFile("sheetline.ini")));
}

TEST(SettingsOrder, WriteAllFromViniReachesEverySource) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("sheetline.ini"), "");
  WriteText(place.ProgFile("sheetline.ini"), "");
  place.WriteVini("", "1");
  StartSettings();
  EXPECT_TRUE(SettingsOrder().WriteAll);
  WriteSetting("U", "FormProg-Params", "TimerPeriod", "5");
  for (const std::string& file :
       {place.UserStore(), place.MachineStore(), place.WorkFile("sheetline.ini"), place.ProgFile("sheetline.ini")})
    EXPECT_NE(FileText(file).find("TimerPeriod=5"), std::string::npos) << file;

  for (const char* not_a_number : {"", "yes", "1x"}) {
    place.WriteVini("", not_a_number);
    StartSettings();
    EXPECT_FALSE(SettingsOrder().WriteAll) << not_a_number;
  }
}

TEST(SettingsOrder, FlagsReadOnlyAndSkipWhenMissing) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("fixed.ini"), "[S]\nK=old\n");
  auto order = place.NewOrder();
  order->Vars.SetVar("f", "%LOCALDIR%/fixed.ini|r;");
  order->Vars.SetVar("k", "HKCU\\software\\other|n;");
  // A read-only ini file first: read, and the write is lost there (nothing further down).
  EXPECT_EQ(order->ReadValue("fu", "S", "K", ""), "old");
  order->WriteValue("fu", "S", "K", "new");
  EXPECT_EQ(FileText(place.WorkFile("fixed.ini")), "[S]\nK=old\n");
  EXPECT_EQ(FileText(place.UserStore()), "");
  // A missing key flagged "n" is skipped; the same key without the flag is created.
  EXPECT_EQ(SourceNames(*order, "k"), std::vector<std::string>{"HKCU\\software\\other|n (none)"});
  order->WriteValue("k", "S", "K", "lost");
  EXPECT_EQ(FileText(place.UserStore()), "");
  order->Vars.SetVar("c", "HKCU\\software\\other;");
  order->WriteValue("c", "S", "K", "kept");
  EXPECT_EQ(order->ReadValue("k", "S", "K", ""), "kept");
}

TEST(SettingsOrder, NoOrderAndEmptyNamesTouchNothing) {
  TSettingsWorkplace place;
  auto order = place.NewOrder();
  order->WriteValue("-", "S", "K", "v");
  order->WriteValue("U", "", "K", "v");
  order->WriteValue("U", "S", "", "v");
  EXPECT_EQ(FileText(place.UserStore()), "");
  order->WriteValue("U", "S", "K", "v");
  EXPECT_EQ(order->ReadValue("-", "S", "K", "d"), "d");
  EXPECT_EQ(order->ReadValue("U", "", "K", "d"), "d");
  EXPECT_EQ(order->ReadValue("U", "S", "", "d"), "d");
  EXPECT_EQ(order->ReadValue("U", "S", "K", "d"), "v");
  // A stored "§" reads as no value at all.
  order->WriteValue("U", "S", "K", "\xC2\xA7");
  EXPECT_EQ(order->ReadValue("U", "S", "K", "d"), "d");
}

TEST(SettingsOrder, RegistryPathsAndSubkeys) {
  TSettingsWorkplace place;
  place.WriteVini("\"%SUBKEY%=Line2\n");
  StartSettings();
  WriteSetting("P", "Pos", "FormProg", "p");
  EXPECT_NE(FileText(place.UserStore()).find("[software\\Vemla\\sheetline\\Line2\\Pos]\nFormProg=p"),
            std::string::npos);
  // A path that starts with no root name is a key of that whole path below the user.
  SettingsOrder().Vars.SetVar("o", "HKX\\a\\b;");
  WriteSetting("o", "S", "K", "x");
  EXPECT_NE(FileText(place.UserStore()).find("[HKX\\a\\b\\S]\nK=x"), std::string::npos);
  // Keys and names are found whatever their letter case.
  EXPECT_EQ(ReadSetting("P", "POS", "formprog", ""), "p");
}

TEST(SettingsOrder, UncreatableRegistryKeyDropsTheValueSilently) {
  TSettingsWorkplace place;
  WriteText(place.Folder.Path("a-file"), "");
  ::setenv("SHEETLINE_USER_REGISTRY", place.Folder.Path("a-file/registry").c_str(), 1);
  TCollectedMessages messages;
  auto order = place.NewOrder();
  order->WriteValue("u", "S", "K", "v");
  const auto* source = dynamic_cast<const TvRegistryIniFile*>(order->OrderFor("u")->Entries[0].Source);
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->Writable);
  EXPECT_FALSE(source->Opened);
  EXPECT_EQ(order->ReadValue("u", "S", "K", "d"), "d");
  EXPECT_TRUE(messages.Messages.empty());
}

// Files may grow no further than this while the guard lives: the disk is "full".
class TFullDisk {
 public:
  TFullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = Old;
    tiny.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~TFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }

 private:
  rlimit Old{};
  void (*OldHandler)(int);
};

// Writes that go on while the box of a failed one is open (a timer's, in the box's event
// loop) fail the same way: they open no box inside it, and the failure is told once.
class TWritingWhileAsked : public TUserMessages {
 public:
  explicit TWritingWhileAsked(TIniReadOrder& order) : Order(order) { SetUserMessages(this); }
  ~TWritingWhileAsked() override { SetUserMessages(nullptr); }
  void ShowMessage(const std::string&) override {}
  bool AskYesToAll(const std::string&) override {
    ++Asked;
    for (int i = 0; i < 3; ++i) Order.WriteValue("x", "S", "K", "while asked");
    return false;
  }

  TIniReadOrder& Order;
  int Asked = 0;
};

TEST(SettingsOrder, FailedWritePromptsAndKeepsWhatWasStored) {
  TSettingsWorkplace place;
  const std::string ini = place.WorkFile("sheetline.ini");
  const std::string old_text = "[S]\nOld=" + std::string(200, 'k') + "\n";
  WriteText(ini, old_text);
  TCollectedMessages messages;
  auto order = place.NewOrder();
  order->Vars.SetVar("x", "%LOCALDIR%/sheetline.ini;HKCU\\fallback;");
  {
    TFullDisk full;
    order->WriteValue("x", "S", "K", "first");
    order->WriteValue("x", "S", "K", "second");
    order->WriteValue("x", "S", "K", "third");
    order->WriteValue("x", "S", "K", "fourth");
  }
  // Each failure went on to the next source, and the same failure was told once.
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find("can't be written: File too large\r\nStop showing errors?"), std::string::npos)
      << messages.Messages[0];
  EXPECT_EQ(FileText(ini), old_text);
  EXPECT_EQ(order->ReadValue("x", "S", "Old", ""), std::string(200, 'k'));
  EXPECT_EQ(order->ReadValue("x", "S", "K", ""), "fourth");  // from the fallback key
  order->WriteValue("x", "S", "K", "fifth");
  EXPECT_EQ(order->ReadValue("x", "S", "K", ""), "fifth");
  EXPECT_NE(FileText(ini).find("K=fifth"), std::string::npos);
  {
    auto again = place.NewOrder();
    again->Vars.SetVar("x", "%LOCALDIR%/sheetline.ini;HKCU\\fallback;");
    TWritingWhileAsked asked(*again);
    TFullDisk full;
    again->WriteValue("x", "S", "K", "nested");
    EXPECT_EQ(asked.Asked, 1);
  }
}

// A write that failed in a file that holds the key, older, and went on down the order:
// the next start reads the old value from that file first, and the operator is told
// which, once for each setting; a setting the file lacks is told with the failure alone.
TEST(SettingsOrder, AFailedWriteTellsWhatTheNextStartReads) {
  TSettingsWorkplace place;
  const std::string ini = place.WorkFile("sheetline.ini");
  WriteText(ini, "[S]\nK=old\nFiller=" + std::string(200, 'f') + "\n");
  TCollectedMessages messages;
  auto order = place.NewOrder();
  order->Vars.SetVar("x", "%LOCALDIR%/sheetline.ini;HKCU\\fallback;");
  {
    TFullDisk full;
    order->WriteValue("x", "S", "K", "new");
    order->WriteValue("x", "S", "K", "newer");
    order->WriteValue("x", "S", "Other", "1");
  }
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find("File too large\r\n[S] K = \"new\" is kept in HKCU\\fallback, but the next "
                                      "start reads \"old\" from " +
                                      ini + "\r\nStop showing errors?"),
            std::string::npos)
      << messages.Messages[0];
  EXPECT_EQ(order->ReadValue("x", "S", "K", ""), "old");
  EXPECT_EQ(order->ReadValue("x", "S", "Other", ""), "1");
  auto next_start = place.NewOrder();
  next_start->Vars.SetVar("x", "%LOCALDIR%/sheetline.ini;HKCU\\fallback;");
  EXPECT_EQ(next_start->ReadValue("x", "S", "K", ""), "old");
}

TEST(SettingsOrder, HeldWritesReachTheFilesTogether) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("sheetline.ini"), "");
  auto order = place.NewOrder();
  order->HoldWrites();
  order->WriteValue("L", "S", "A", "1");
  order->WriteValue("u", "S", "B", "2");
  EXPECT_EQ(order->ReadValue("U", "S", "A", ""), "1");
  EXPECT_EQ(order->ReadValue("U", "S", "B", ""), "2");
  EXPECT_EQ(FileText(place.WorkFile("sheetline.ini")), "");
  EXPECT_EQ(FileText(place.UserStore()), "");
  order->FlushWrites();
  EXPECT_EQ(FileText(place.WorkFile("sheetline.ini")), "[S]\nA=1\n");
  EXPECT_NE(FileText(place.UserStore()).find("B=2"), std::string::npos);
  // A variable changed while writes are held puts them on disk before the sources go.
  order->HoldWrites();
  order->WriteValue("L", "S", "A", "3");
  order->Vars.SetVar("%SUBKEY%", "x");
  EXPECT_EQ(FileText(place.WorkFile("sheetline.ini")), "[S]\nA=3\n");
  order->FlushWrites();
}

TEST(SettingsOrder, AnotherProcessesWriteIsSeen) {
  TSettingsWorkplace place;
  auto first = place.NewOrder();
  auto second = place.NewOrder();
  first->WriteValue("u", "S", "K", "one");
  EXPECT_EQ(second->ReadValue("u", "S", "K", ""), "one");
  second->WriteValue("u", "S", "J", "two");
  first->WriteValue("u", "S", "L", "three");
  EXPECT_EQ(first->ReadValue("u", "S", "J", ""), "two");
  EXPECT_EQ(second->ReadValue("u", "S", "L", ""), "three");
}

}  // namespace
}  // namespace sheetline
