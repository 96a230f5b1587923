#include <gtest/gtest.h>

#include "core/engine/model/all_steps.h"
#include "core/platform/real_time.h"
#include "core/station/station.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

// The setting reaches the programs, at most SCHED_FIFO's highest, where the process may
// run threads at real-time priority; elsewhere they react at normal priority.
TEST(ReactionPriority, TheSettingReachesThePrograms) {
  const test::TSettingsWorkplace place;
  std::string error;
  const bool may = SetThreadRealTime(1, error);
  SetThreadRealTime(0, error);
  for (const auto& [setting, expected] : {std::pair{"", 0}, {"0", 0}, {"20", 20}, {"150", 99}}) {
    SCOPED_TRACE(setting);
    test::WriteText(place.WorkFile("sheetline.ini"), std::string("[Logic Programs]\r\nReactionPriority=") + setting);
    TStation station({.ErrorLog = false});
    EXPECT_EQ(station.Programs()->ReactionPriority, may ? expected : 0);
  }
}

}  // namespace
}  // namespace sheetline
