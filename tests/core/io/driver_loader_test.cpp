#include "core/io/driver_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/io/card_driver.h"
#include "core/io/driver_trial.h"
#include "core/io/simulated_card.h"
#include "core/platform/file_io.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;

TEST(DriverLoader, LoadsTheSimulatedCardLibraryAndRefusesUnsafeOnes) {
  std::string error;
  const auto functions = LoadDriverLibrary(SIMULATED_CARD_LIBRARY, error);
  ASSERT_TRUE(functions) << error;
  // The library has its own card: the process's bit stays off (set here, since other
  // tests drive the process's card too).
  test::Card().SetBitInverted(3, false);
  test::Card().SetInput(3, false);
  functions->SetBit(3, -1);
  EXPECT_NE(functions->GetBit(3) & 0xFFFF, 0);
  EXPECT_FALSE(test::Card().GetBit(3));

  struct Case {
    std::string Path;
    std::string Error;
  };
  test::TTempFolder folder;
  const std::string open_folder = folder.Path("open");
  std::filesystem::create_directory(open_folder);
  std::filesystem::permissions(open_folder, std::filesystem::perms::all);  // 777, not sticky
  std::filesystem::copy_file(SIMULATED_CARD_LIBRARY, open_folder + "/libv3mdrv_sim.so");
  // A link in a safe folder to a library that anyone could replace.
  std::filesystem::create_symlink(open_folder + "/libv3mdrv_sim.so", folder.Path("link.so"));
  std::vector<Case> cases = {
      {folder.Path("link.so"), "can be written by anyone"},
      {"libv3mdrv_sim.so", "must be absolute"},
      {folder.Path("missing.so"), "No such file"},
      {open_folder + "/libv3mdrv_sim.so", "can be written by anyone"},
      {NOT_A_CARD_DRIVER, "has no function EnableIO"},
  };
  // Writable by a group: a library, and a folder above one.
  const auto library_in = [&](const std::string& name, std::filesystem::perms folder_mode) {
    const std::string inner = folder.Path(name);
    std::filesystem::create_directory(inner);
    std::filesystem::permissions(inner, folder_mode);
    std::filesystem::copy_file(SIMULATED_CARD_LIBRARY, inner + "/libv3mdrv_sim.so");
    return inner + "/libv3mdrv_sim.so";
  };
  using std::filesystem::perms;
  const perms private_folder = perms::owner_all | perms::group_read | perms::group_exec;
  const std::string group_library = library_in("group-library", private_folder);
  std::filesystem::permissions(group_library, perms::group_write, std::filesystem::perm_options::add);
  cases.push_back({group_library, "can be written by its group"});
  cases.push_back({library_in("group-folder", private_folder | perms::group_write), "can be written by its group"});
  // A sticky folder that root owns, as /tmp, is safe for a library of the station's user.
  const std::string sticky = library_in("sticky", perms::all | perms::sticky_bit);
  // Owned by another user (the tests run as root; as anyone else, chown is not theirs):
  // a library, a folder above one, and a sticky folder, whose owner may replace what
  // is in it.
  const uid_t nobody = 65534;
  if (::geteuid() == 0) {
    const std::string others_library = library_in("others-library", private_folder);
    const std::string others_folder = library_in("others-folder", private_folder);
    const std::string others_sticky = library_in("others-sticky", perms::all | perms::sticky_bit);
    for (const std::string& path :
         {others_library, FolderOfPath(others_folder), FolderOfPath(others_sticky)})
      ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0) << path;
    for (const std::string& path : {others_library, others_folder, others_sticky})
      cases.push_back({path, "is owned by another user (uid 65534)"});
  }
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(LoadDriverLibrary(c.Path, error)) << c.Path;
    EXPECT_NE(error.find(c.Error), std::string::npos) << error;
  }
  EXPECT_TRUE(CheckDriverPath(sticky, error)) << error;
}

std::string FaultyDriver(const std::string& place, const std::string& fault) {
  // Appended piece by piece: g++ 12 at -O2 sees a chain of + here overflow (GCC bug 105651).
  std::string path = FAULTY_DRIVERS_DIR "/libfaulty_driver_";
  path += place;
  path += '_';
  path += fault;
  return path + ".so";
}

// Long enough for the check program to start under a sanitizer on a busy machine (1.5 s
// was not, under ThreadSanitizer beside other tests); a hang costs this much.
constexpr auto kHangTimeout = 3000ms;

// A library that crashes or hangs where the station's start calls it is refused with
// the place and the way it failed; a sound one passes.
TEST(DriverTrial, ALibraryThatCrashesOrHangsIsRefusedWithWhereAndHow) {
  struct Case {
    std::string Path;
    std::string Error;  // empty: it passes
  };
  const Case cases[] = {
      {SIMULATED_CARD_LIBRARY, ""},
      {FaultyDriver("load", "crash"), " crashed as it was loaded in its trial: Segmentation fault (signal 11)"},
      {FaultyDriver("CreateDriver", "crash"), " crashed in CreateDriver in its trial: Segmentation fault (signal 11)"},
      {FaultyDriver("EnableIO", "crash"), " crashed in EnableIO in its trial: Segmentation fault (signal 11)"},
      {FaultyDriver("load", "hang"), " did not answer within 3000 ms as it was loaded in its trial"},
      {FaultyDriver("CreateDriver", "hang"), " did not answer within 3000 ms in CreateDriver in its trial"},
      {FaultyDriver("EnableIO", "hang"), " did not answer within 3000 ms in EnableIO in its trial"},
      {NOT_A_CARD_DRIVER,
       " ended as it was loaded in its trial with status 1: " NOT_A_CARD_DRIVER " has no function EnableIO"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TryDriverLibrary(c.Path, {DRIVER_CHECK, kHangTimeout}, error), c.Error.empty()) << c.Path;
    EXPECT_EQ(error, c.Error.empty() ? "" : c.Path + c.Error);
  }
  std::string error;
  EXPECT_FALSE(TryDriverLibrary(SIMULATED_CARD_LIBRARY, {"/no/such/check"}, error));
  EXPECT_EQ(error, "its trial could not be run: /no/such/check: No such file or directory");
}

// The station's start goes on with the simulated card and says why.
TEST(DriverTrial, ARefusedLibraryLeavesTheSimulatedCard) {
  struct Case {
    std::string Path;
    std::string Error;
  };
  const Case cases[] = {
      {"relative.so", "the driver library's path must be absolute: relative.so"},
      {FaultyDriver("EnableIO", "crash"),
       FaultyDriver("EnableIO", "crash") + " crashed in EnableIO in its trial: Segmentation fault (signal 11)"},
  };
  for (const Case& c : cases) {
    test::TCollectedMessages messages;
    EXPECT_FALSE(UseDriverLibrary(c.Path, {DRIVER_CHECK, kHangTimeout}));
    EXPECT_EQ(messages.Messages,
              std::vector<std::string>{"Card driver not loaded, the simulated card is used: " + c.Error});
    // The process's own card answers: its output reads back.
    test::Card().SetBit(40, true);
    EXPECT_TRUE(test::Card().GetBit(40));
    test::Card().SetBit(40, false);
  }
  EXPECT_TRUE(UseDriverLibrary(SIMULATED_CARD_LIBRARY, {DRIVER_CHECK}));
  UseDriverLibrary("", {});
}

}  // namespace
}  // namespace sheetline
