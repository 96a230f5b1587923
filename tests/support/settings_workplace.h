#pragma once

#include <memory>
#include <string>

#include "core/settings/ini_read_order.h"
#include "support/temp_folder.h"

namespace sheetline::test {

// A settings world of its own: the registry stores, the working folder and the
// program's folder all in a temporary folder, and the program named "sheetline". The
// process's search order starts afresh in it and is stopped when it ends.
class TSettingsWorkplace {
 public:
  TSettingsWorkplace();
  ~TSettingsWorkplace();
  TSettingsWorkplace(const TSettingsWorkplace&) = delete;
  TSettingsWorkplace& operator=(const TSettingsWorkplace&) = delete;

  // A search order as the station creates it, with %PROGDIR% pointing at Prog.
  std::unique_ptr<TIniReadOrder> NewOrder() const;
  // Writes "vini.ini" into the working folder: `vars` go into its variables section
  // (%PROGDIR% is always set), `write_all` into its order section unless empty.
  void WriteVini(const std::string& vars = "", const std::string& write_all = "") const;

  std::string UserStore() const { return Folder.Root + "/user/HKEY_CURRENT_USER.store"; }
  std::string MachineStore() const { return Folder.Root + "/machine/HKEY_LOCAL_MACHINE.store"; }
  std::string WorkFile(const std::string& name) const { return Work + "/" + name; }
  std::string ProgFile(const std::string& name) const { return Prog + "/" + name; }

  TTempFolder Folder;
  std::string Work, Prog;

 private:
  std::string OldWorkingDir;
  std::string OldUserRegistry, OldMachineRegistry;
};

}  // namespace sheetline::test
