#include "core/platform/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

int FilesIn(const std::string& folder) {
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  return entries;
}

// A save removes what crashed saves of the same target left behind, and nothing else:
// not a save of this process, not another target's, not a file of another name.
TEST(AtomicWrite, RemovesTheLeftoversOfCrashedSavesOfItsTarget) {
  test::TTempFolder folder;
  const std::string target = folder.Write("a.prg", "old");
  const std::string gone_writer = target + ".sheetline-save.999999999.Ab12Cd";  // beyond any process number
  const std::string this_process = target + ".sheetline-save." + std::to_string(::getpid()) + ".Ef34Gh";
  const std::string other_target = folder.Path("b.prg.sheetline-save.999999999.Ij56Kl");
  const std::string not_ours = target + ".Mn78Op";
  for (const std::string& file : {gone_writer, this_process, other_target, not_ours}) test::WriteText(file, "x");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "new", error)) << error;
  EXPECT_EQ(test::FileText(target), "new");
  EXPECT_FALSE(std::filesystem::exists(gone_writer));
  for (const std::string& kept : {this_process, other_target, not_ours})
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  EXPECT_EQ(FilesIn(folder.Root), 4) << "no temporary file of this save is left";
  // At a station's start, those of every target go.
  RemoveStaleSaves(folder.Root);
  EXPECT_FALSE(std::filesystem::exists(other_target));
  for (const std::string& kept : {this_process, not_ours}) EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
}

// A file made read-only is its owner's way to protect it, also from a save of the
// station; a read-only folder is told as such (root writes there anyway).
TEST(AtomicWrite, LeavesAReadOnlyFileAndTellsAReadOnlyFolder) {
  test::TTempFolder folder;
  const std::string target = folder.Write("a.prg", "old");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "new", error));
  EXPECT_EQ(error, "the file is read-only");
  EXPECT_EQ(test::FileText(target), "old");
  if (::geteuid() == 0) return;
  std::filesystem::permissions(folder.Root, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(WriteFileAtomically(folder.Path("b.prg"), "new", error));
  EXPECT_EQ(error, "the folder " + folder.Root + " is read-only");
  std::filesystem::permissions(folder.Root, std::filesystem::perms::owner_all);
}

// A large file goes out whole; a write that fails part of the way (the disk full)
// leaves the old file as it was, small or large, and no temporary file.
TEST(AtomicWrite, ALargeFileWholeOrNotAtAll) {
  std::string whole;
  for (int i = 0; i < 40; ++i) whole += std::string(10000 + i, static_cast<char>('a' + i % 26));
  struct Case {
    const char* Name;
    bool Limited;
    bool LargeOld;
  };
  for (const Case& c : {Case{"over a small file", false, false}, Case{"over a large file", false, true},
                        Case{"disk full", true, false}, Case{"over a large file, disk full", true, true}}) {
    test::TTempFolder folder;
    const std::string old = c.LargeOld ? std::string(std::size_t{2} << 20, 'o') : "old";
    const std::string target = folder.Write("a.prg", old);
    std::string error;
    {
      const test::TFileSizeLimit limit(c.Limited ? whole.size() / 2 : RLIM_INFINITY);
      EXPECT_EQ(WriteFileAtomically(target, whole, error), !c.Limited) << c.Name << ": " << error;
    }
    if (c.Limited) {
      EXPECT_EQ(error, std::strerror(EFBIG)) << c.Name;
    }
    EXPECT_TRUE(test::FileText(target) == (c.Limited ? old : whole)) << c.Name;
    EXPECT_EQ(FilesIn(folder.Root), 1) << c.Name;
  }
}

}  // namespace
}  // namespace sheetline
