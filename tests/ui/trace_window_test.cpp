#include "ui/trace/trace_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/engine/steps/post_msgs.h"
#include "core/io/io_bits.h"
#include "core/io/simulated_card.h"
#include "support/program_runner.h"
#include "support/settings_workplace.h"
#include "ui/trace/trace_plot.h"
#include "ui/trace/trace_scope.h"
#include "window_controls.h"

namespace sheetline {
namespace {

using test::Control;
using test::Eventually;

const TTraceSignal kKnife{TTraceKind::Bit, 2};

// Zooming keeps the moment under the pointer where it is; a pan moves a held view; a
// running view follows the newest record with the width it has.
TEST(TraceScope, ZoomPanAndFollow) {
  TTraceRecorder recorder(100);
  TTraceScope scope(recorder);
  scope.ZoomTo(1000, 3000);
  EXPECT_TRUE(scope.Holding());
  EXPECT_EQ(scope.From(), 1000);
  EXPECT_EQ(scope.To(), 3000);
  scope.Zoom(0.5, 1500);
  EXPECT_EQ(scope.From(), 1250);
  EXPECT_EQ(scope.To(), 2250);
  scope.Pan(-250);
  EXPECT_EQ(scope.From(), 1000);
  scope.Zoom(1e-9, 1000);
  EXPECT_EQ(scope.To() - scope.From(), TTraceScope::kNarrowestUs);
  scope.ZoomTo(0, 1000);
  scope.SetHolding(false);
  recorder.Record({recorder.NowUs() + 5000000, kKnife, 0, 1});
  scope.Pull();
  EXPECT_EQ(scope.To(), scope.History().LastUs());
  EXPECT_EQ(scope.To() - scope.From(), 1000);
  scope.SetCursor(0, 10);
  EXPECT_EQ(scope.CursorGap(), std::nullopt);
  scope.SetCursor(1, 260);
  EXPECT_EQ(scope.CursorGap(), 250);
}

// An armed trigger ignores the edges before it was armed, and holds the view with the
// first edge after it at its share of the view.
TEST(TraceScope, TriggerHoldsTheEdgeAtItsPlace) {
  TTraceRecorder recorder(100);
  TTraceScope scope(recorder);
  const std::int64_t now = recorder.NowUs();
  recorder.Record({now - 300, kKnife, 0, 0});
  recorder.Record({now - 200, kKnife, 0, 1});
  recorder.Record({now - 100, kKnife, 0, 0});
  scope.Pull();
  scope.ZoomTo(0, 4000);
  scope.Arm({kKnife, /*Rising=*/true, /*Before=*/0.25});
  EXPECT_FALSE(scope.Holding());
  scope.Pull();
  EXPECT_TRUE(scope.IsArmed());
  recorder.Record({now + 1000, kKnife, 0, 0});
  recorder.Record({now + 1000000, kKnife, 0, 1});
  recorder.Record({now + 1000500, kKnife, 0, 0});
  scope.Pull();
  EXPECT_FALSE(scope.IsArmed());
  EXPECT_TRUE(scope.Holding());
  EXPECT_EQ(scope.TriggeredAt(), now + 1000000);
  EXPECT_EQ(scope.From(), now + 1000000 - 1000);
  EXPECT_EQ(scope.To(), now + 1000000 + 3000);
}

// The window on a simulated card: signals added by name, an unknown name told, a
// trigger on "Knife down" rising that holds the view with the edge at the share chosen
// before it, the view exported, and the choices there again in a new window.
TEST(TraceWindow, TriggerOnKnifeDownHoldsTheEdgeWhereChosen) {
  const test::TSettingsWorkplace place;
  const std::string names = place.Folder.Write("ionames.txt", "0 Start\r\n1 Sheet in\r\n2 Knife down\r\n");
  TSimulatedCard card;
  TIoBits bits(card, names, "");
  TPostMsgs posts;
  TTraceRecorder recorder(10000);
  card.TraceBits(&recorder);
  {
    TFormTrace window(recorder, nullptr, bits, posts);
    window.show();
    EXPECT_TRUE(window.ShowSignal("Knife down"));
    EXPECT_TRUE(window.ShowSignal("1 Sheet in"));
    EXPECT_TRUE(window.ShowSignal("2 Knife down"));
    EXPECT_EQ(window.Scope().Shown(), (std::vector<TTraceSignal>{kKnife, {TTraceKind::Bit, 1}}));
    EXPECT_FALSE(window.ShowSignal("Knife up"));
    EXPECT_EQ(Control<QLabel>(window, "LabelState")->text(), "No signal is named \"Knife up\"");

    auto* trigger = Control<QComboBox>(window, "ComboTrigger");
    trigger->setCurrentIndex(trigger->findText("2 Knife down"));
    Control<QComboBox>(window, "ComboEdge")->setCurrentIndex(0);
    Control<QSpinBox>(window, "SpinBefore")->setValue(25);
    auto* arm = Control<QPushButton>(window, "ButtonTrigger");
    QTest::mouseClick(arm, Qt::LeftButton);
    EXPECT_TRUE(arm->isChecked());
    EXPECT_EQ(Control<QLabel>(window, "LabelState")->text(), "Waiting for the trigger");

    card.SetInput(2, true);
    ASSERT_TRUE(Eventually([&] {
      window.Poll();
      return !window.Scope().IsArmed();
    }));
    const std::int64_t edge = *window.Scope().History().FindEdge(kKnife, true, 0);
    EXPECT_EQ(window.Scope().TriggeredAt(), edge);
    EXPECT_TRUE(Control<QPushButton>(window, "ButtonHold")->isChecked());
    EXPECT_FALSE(arm->isChecked());
    const TTracePlot& plot = *Control<TTracePlot>(window, "Plot");
    const int quarter = TTracePlot::kNamesWidth + (plot.width() - TTracePlot::kNamesWidth) / 4;
    EXPECT_NEAR(plot.XOf(edge), quarter, 1);
    // Held, the view stays where the trigger put it.
    card.SetInput(2, false);
    QTest::qWait(120);
    window.Poll();
    EXPECT_NEAR(plot.XOf(edge), quarter, 1);

    const std::string view = place.Folder.Path("view.csv");
    ASSERT_TRUE(window.ExportTo(QString::fromStdString(view), false));
    const std::string csv = place.Folder.Read("view.csv");
    EXPECT_NE(csv.find(",2 Knife down,1\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("Start"), std::string::npos) << "only the signals shown";
  }
  TFormTrace again(recorder, nullptr, bits, posts);
  EXPECT_EQ(again.Scope().Shown(), (std::vector<TTraceSignal>{kKnife, {TTraceKind::Bit, 1}}));
  EXPECT_EQ(Control<QComboBox>(again, "ComboTrigger")->currentText(), "2 Knife down");
  EXPECT_EQ(Control<QSpinBox>(again, "SpinBefore")->value(), 25);
  card.TraceBits(nullptr);
}

}  // namespace
}  // namespace sheetline
