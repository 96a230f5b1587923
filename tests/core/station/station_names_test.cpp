#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/io/io_bits.h"
#include "core/io/name_file.h"
#include "core/station/station.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

// A station with windows saves the bits' names as it ends: a name file the operator
// changed no name of stays byte for byte as it was, whatever the station made of it.
TEST(StationNames, AStationEndsWithTheNameFileAsItWasUnlessANameChanged) {
  const test::TSettingsWorkplace place;
  std::string garbage;
  std::mt19937 random(20);
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() & 0xFF);
  const std::string files[] = {
      "",
      "0 Start\r\n1 Sheet in\r\n",
      "0 Start\r1 Sheet in\r2 Knife down=Wi\r",
      "\xEF\xBB\xBF" "0 Start\r\n1 Sheet in\r\n",
      garbage,
  };
  for (const std::string& text : files) {
    const std::string names = place.Folder.Write("ionames.txt", text);
    {
      TStation station({.ErrorLog = false, .NamesFile = names, .PosNamesFile = ""});
      ASSERT_NE(station.Bits(), nullptr);
      EXPECT_EQ(station.End(), "");
    }
    EXPECT_EQ(place.Folder.Read("ionames.txt"), text) << text.substr(0, 40);
    {
      TStation station({.ErrorLog = false, .NamesFile = names, .PosNamesFile = ""});
      station.Bits()->Bit(2).SetNameLine("2 Knife up");
      EXPECT_EQ(station.End(), "");
    }
    const TNameFileText before = ReadNameFileText(text);
    TNameFileText written = ReadNameFileText(place.Folder.Read("ionames.txt"));
    EXPECT_EQ(written.ByteOrderMark, before.ByteOrderMark);
    ASSERT_GT(written.Lines.size(), 2u);
    EXPECT_EQ(written.Lines[2], "2 Knife up");
    // Every other line as it was; the lines up to bit 47 that the file lacked added.
    written.Lines.resize(before.Lines.size());
    if (before.Lines.size() > 2) written.Lines[2] = before.Lines[2];
    EXPECT_EQ(written.Lines, before.Lines) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace sheetline
