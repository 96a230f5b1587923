#pragma once

#include <string>

namespace sheetline {

struct TStationOptions {
  // The name the settings files and registry keys are found by.
  std::string ProgramName = "sheetline";
  // Only the settings, for tools that read and write them and nothing else.
  bool SettingsOnly = false;
  // The card driver library, an absolute path; empty for the simulated card.
  std::string DriverLibrary;
  // Without DriverLibrary, the setting "DriverLibrary" of section "Card" names it.
  bool DriverFromSettings = false;
  // The error log with its file "errorlog.txt" in the working folder. Tools that
  // report on standard error go without it.
  bool ErrorLog = true;
};

// The station's modules, started in the order their dependencies ask for and stopped
// in the reverse order: settings, error categories, the command registry in table
// order, the posted-message table with the station's messages, the card driver. The
// station's executable and the tools start the station through this object only, and
// there is one at a time.
class TStation {
 public:
  explicit TStation(const TStationOptions& options);
  ~TStation();
  TStation(const TStation&) = delete;
  TStation& operator=(const TStation&) = delete;

  // The simulated card of this process runs (no driver library, or a refused one).
  bool OwnCard() const { return UsesOwnCard; }

 private:
  const bool SettingsOnly;
  const bool HasErrorLog;
  bool UsesOwnCard = true;
};

}  // namespace sheetline
