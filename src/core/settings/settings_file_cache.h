#pragma once

#include <string>
#include <vector>

#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/platform/stored_file.h"

namespace sheetline {

// A settings file held in memory as a document (an ini document or a registry store),
// read again whenever another writer changed it. A write changes the document at once;
// the file follows at `Flush`, which re-reads the file under a lock on its folder,
// puts this process's writes on top and replaces the file whole. So two processes that
// write the same file keep each other's values, and a crash leaves the old file or the
// new one, never a torn one.
template <class TDocument>
class TSettingsFileCache {
 public:
  explicit TSettingsFileCache(std::string path) : File(std::move(path)) {}

  const std::string& Path() const { return File.Path; }

  const TDocument& Current() {
    if (File.ChangedOnDisk()) {
      const TFolderLock lock(FolderOfPath(File.Path));
      std::string error;
      if (!Reload(error)) UserMessages().ShowMessage(error);
    }
    return Document;
  }

  void Write(std::string_view place, std::string_view name, std::string_view value) {
    Current();
    Document.WriteValue(place, name, value);
    Pending.push_back({std::string(place), std::string(name), std::string(value)});
  }

  bool HasPending() const { return !Pending.empty(); }

  bool Flush(std::string& error) {
    if (Pending.empty()) return true;
    const TFolderLock lock(FolderOfPath(File.Path));
    std::string why;
    const bool written = Reload(error) && File.Write(Document.Text(), why);
    if (!why.empty()) error = "Settings file " + File.Path + " can't be written: " + why;
    // Written or not, the writes are done with: what failed stays out of the file, and
    // the document shows the file again at the next look.
    Pending.clear();
    return written;
  }

 private:
  struct TPendingValue {
    std::string Place, Name, Value;
  };

  // Called with the folder locked. A file that can't be read is never written over;
  // one that reads but can't be understood goes aside for a maintainer to look at,
  // and the settings start afresh.
  bool Reload(std::string& error) {
    std::string bytes, why;
    Document = TDocument();
    const TReadResult read = File.Read(bytes, why);
    bool readable = true;
    if (read == TReadResult::Failed) {
      error = "Settings file " + File.Path + " can't be read: " + why;
      readable = false;
    } else if (read == TReadResult::Read && !Document.Parse(bytes, why)) {
      std::string move_error;
      readable = File.MoveAside(move_error);
      if (readable)
        UserMessages().ShowMessage("Settings file " + File.Path + " can't be read (" + why + "); it is kept as " +
                                   File.Path + ".bak");
      else
        error = "Settings file " + File.Path + " can't be read (" + why + ") nor kept aside: " + move_error;
    } else if (read == TReadResult::Read && !Document.Whole() && !KeptAside) {
      // Lines that are no setting would be lost by the next write: the file as it is
      // goes beside it first, or it is not written.
      std::string copy_error;
      KeptAside = WriteFileAtomically(File.Path + ".bak", bytes, copy_error);
      readable = KeptAside;
      if (KeptAside)
        UserMessages().ShowMessage("Settings file " + File.Path +
                                   " has lines that are no setting; a copy as it is stands in " + File.Path + ".bak");
      else
        error = "Settings file " + File.Path + " has lines that are no setting and can't be kept aside: " + copy_error;
    }
    for (const TPendingValue& value : Pending) Document.WriteValue(value.Place, value.Name, value.Value);
    return readable;
  }

  TStoredFile File;
  TDocument Document;
  bool KeptAside = false;
  std::vector<TPendingValue> Pending;
};

}  // namespace sheetline
