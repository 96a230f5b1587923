#include "core/station/card_choice.h"

#include <gtest/gtest.h>

#include "core/io/card_driver.h"
#include "core/station/station.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

// The settings of section "Card" choose a Modbus card; a map that does not read is
// told with its line, and the station runs on its own simulated card instead.
TEST(CardChoice, TheSettingsChooseAModbusCardAndARefusedMapLeavesTheSimulatedOne) {
  const test::TSettingsWorkplace place;
  test::TCollectedMessages messages;
  const std::string map = place.WorkFile("remote.map");
  test::WriteText(map, "bit 0 input 0\r\n");
  test::WriteText(place.WorkFile("sheetline.ini"),
                  "[Card]\r\nBackend=modbus\r\nModbusHost=127.0.0.1\r\nModbusPort=1\r\nModbusMap=" + map + "\r\n");
  {
    TStation station({.DriverFromSettings = true, .ErrorLog = false});
    EXPECT_TRUE(station.Machine().Card().OnLink());
    EXPECT_FALSE(station.OwnCard());
  }
  EXPECT_TRUE(messages.Messages.empty());
  test::WriteText(map, "bit 0 input 0\r\nbit 0 coil 1\r\n");
  {
    TStation station({.DriverFromSettings = true, .ErrorLog = false});
    EXPECT_TRUE(station.OwnCard());
  }
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Modbus card not used, the simulated card is used: the map \"" +
                                                        map + "\", line 2: bit 0 is mapped twice"});
}

}  // namespace
}  // namespace sheetline
