/*
 * Gives tests a throwaway folder and whole-file text helpers. The constructor makes the folder,
 * Write and Read work on paths below it, and the destructor deletes the tree.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sheetline::test {

TTempFolder::TTempFolder() {
  // mkdtemp replaces the six X's in this buffer with the name it made, so Root is taken from it
  // only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "sheetline-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "can't make a temporary folder";
  Root = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // Removal needs write and search rights on the folder, which a test may have taken away from
  // Root.
  std::filesystem::permissions(Root, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(Root, ignored);
}

std::string TTempFolder::Write(const std::string& name, const std::string& bytes) const {
  WriteText(Path(name), bytes);
  return Path(name);
}

std::string TTempFolder::Read(const std::string& name) const { return FileText(Path(name)); }

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace sheetline::test
