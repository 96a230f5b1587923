/*
 * Moves the process into a temporary settings world and back. The constructor saves the registry
 * variables and the working folder before it changes them, and the destructor puts them back.
 * Environment, working folder and program name belong to the whole process, so two of these
 * objects should not overlap in time.
 */
#include "support/settings_workplace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/platform/program_identity.h"

namespace sheetline::test {

namespace {

// An unset variable reads as empty, which RestoreEnvironment later turns back into unset.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void RestoreEnvironment(const char* name, const std::string& value) {
  if (value.empty())
    ::unsetenv(name);
  else
    ::setenv(name, value.c_str(), 1);
}

}  // namespace

TSettingsWorkplace::TSettingsWorkplace()
    : Work(Folder.Root + "/work"),
      Prog(Folder.Root + "/prog"),
      OldUserRegistry(Environment("SHEETLINE_USER_REGISTRY")),
      OldMachineRegistry(Environment("SHEETLINE_MACHINE_REGISTRY")) {
  // A search order started before would still hold the sources of another world.
  StopSettings();
  std::filesystem::create_directories(Work);
  std::filesystem::create_directories(Prog);
  ::setenv("SHEETLINE_USER_REGISTRY", (Folder.Root + "/user").c_str(), 1);
  ::setenv("SHEETLINE_MACHINE_REGISTRY", (Folder.Root + "/machine").c_str(), 1);
  OldWorkingDir = std::filesystem::current_path().string();
  // The folder has to exist by now, as current_path throws for a missing one.
  std::filesystem::current_path(Work);
  SetProgramName("sheetline");
}

TSettingsWorkplace::~TSettingsWorkplace() {
  StopSettings();
  SetProgramName("");
  // Leaves the temporary folder before the Folder member is destroyed, which happens after this
  // body.
  std::filesystem::current_path(OldWorkingDir);
  RestoreEnvironment("SHEETLINE_USER_REGISTRY", OldUserRegistry);
  RestoreEnvironment("SHEETLINE_MACHINE_REGISTRY", OldMachineRegistry);
}

std::unique_ptr<TIniReadOrder> TSettingsWorkplace::NewOrder() const {
  auto order = std::make_unique<TIniReadOrder>();
  order->Vars.SetVar("%PROGDIR%", Prog + "/");
  return order;
}

void TSettingsWorkplace::WriteVini(const std::string& vars, const std::string& write_all) const {
  std::string text;
  if (!write_all.empty()) text += "[IniReadOrder]\nWriteAll=" + write_all + "\n";
  // The caller's lines come last and so land in the variables section, below %PROGDIR%.
  text += "[IniReadOrderVars]\n%PROGDIR%=" + Prog + "/\n" + vars;
  WriteText(WorkFile("vini.ini"), text);
}

}  // namespace sheetline::test
