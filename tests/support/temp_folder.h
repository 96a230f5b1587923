#pragma once

#include <string>

namespace sheetline::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  std::string Path(const std::string& name) const { return Root + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

  std::string Root;
};

// A file's bytes, or "" when it is missing.
std::string FileText(const std::string& path);
// Writes the bytes, making the folders on the way.
void WriteText(const std::string& path, const std::string& text);

}  // namespace sheetline::test
