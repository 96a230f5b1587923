#include "core/station/station.h"

#include "core/engine/model/all_steps.h"
#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/io/driver_loader.h"
#include "core/io/driver_trial.h"
#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"
#include "core/settings/ini_read_order.h"
#include "core/station/command_table.h"
#include "core/station/station_messages.h"
#include "core/util/number_locale.h"

namespace sheetline {

TStation::TStation(const TStationOptions& options)
    : SettingsOnly(options.SettingsOnly),
      HasErrorLog(options.ErrorLog && !options.SettingsOnly),
      NamesFile(options.NamesFile),
      PosNamesFile(options.PosNamesFile) {
  SetNumberLocaleFromSystem();
  SetProgramName(options.ProgramName);
  StartSettings();
  if (SettingsOnly) return;
  // What saves of a station that was killed left behind.
  RemoveStaleSaves(WorkingDir());
  if (HasErrorLog) RegisterStationErrorCategories();
  RegisterCommandTable();
  RegisterStationMessages();
  // A refused driver library has been reported; the simulated card runs instead.
  std::string driver = options.DriverLibrary;
  if (driver.empty() && options.DriverFromSettings) driver = ReadSetting("", "Card", "DriverLibrary", "");
  UsesOwnCard = !UseDriverLibrary(driver, DefaultDriverTrial());
  CardDriver().CreateDriver();
  CardDriver().EnableIO(true);
  ProgramList = std::make_shared<TAllSteps>();
}

TStation::~TStation() {
  if (ProgramList) ProgramList->TerminateAll();
  ProgramList.reset();
  BitsInUse.reset();
  NamedBits.reset();
  if (!SettingsOnly) CardDriver().EnableIO(false);
  if (HasErrorLog) CloseErrorLog();
  StopSettings();
}

TIoBits* TStation::Bits() {
  if (NamesFile.empty() || SettingsOnly) return nullptr;
  if (!NamedBits) {
    NamedBits.emplace(NamesFile, PosNamesFile);
    BitsInUse.emplace(*NamedBits);
  }
  return &*NamedBits;
}

}  // namespace sheetline
