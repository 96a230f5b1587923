#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace sheetline::test {

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sheetline-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "can't make a temporary folder";
  Root = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  std::filesystem::permissions(Root, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(Root, ignored);
}

std::string TTempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
  return Path(name);
}

std::string TTempFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace sheetline::test
