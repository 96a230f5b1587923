#include "core/station/station.h"

#include <mutex>

#include "core/engine/model/all_steps.h"
#include "core/errorlog/error_log.h"
#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"
#include "core/settings/ini_read_order.h"
#include "core/station/card_choice.h"
#include "core/station/station_messages.h"
#include "core/util/number_locale.h"

namespace sheetline {
namespace {

// The settings and the error log are the process's: the first station starts them,
// the last one ends them.
std::mutex shared_parts_mutex;
int stations_with_settings = 0;
int stations_with_error_log = 0;

}  // namespace

TStation::TStation(const TStationOptions& options)
    : SettingsOnly(options.SettingsOnly),
      HasErrorLog(options.ErrorLog && !options.SettingsOnly),
      NamesFile(options.NamesFile),
      PosNamesFile(options.PosNamesFile) {
  SetNumberLocaleFromSystem();
  {
    const std::lock_guard lock(shared_parts_mutex);
    if (stations_with_settings++ == 0) {
      SetProgramName(options.ProgramName);
      StartSettings();
    }
    if (HasErrorLog && stations_with_error_log++ == 0) RegisterStationErrorCategories();
  }
  if (SettingsOnly) return;
  // What saves of a station that was killed left behind.
  RemoveStaleSaves(WorkingDir());
  // A refused card has been reported; the simulated card runs instead.
  Parts.emplace(ChooseCard(options.DriverLibrary, options.Modbus, options.DriverFromSettings, HasErrorLog));
  RegisterStationMessages(Parts->Posts());
  Parts->Card().CreateDriver();
  Parts->Card().EnableIO(true);
  ProgramList = std::make_shared<TAllSteps>(Parts->Commands());
}

TStation::~TStation() {
  if (ProgramList) ProgramList->TerminateAll();
  ProgramList.reset();
  if (Parts) Parts->Io().SetBits(nullptr);
  NamedBits.reset();
  if (Parts) Parts->Card().EnableIO(false);
  const std::lock_guard lock(shared_parts_mutex);
  if (HasErrorLog && --stations_with_error_log == 0) CloseErrorLog();
  if (--stations_with_settings == 0) StopSettings();
}

TIoBits* TStation::Bits() {
  if (NamesFile.empty() || SettingsOnly) return nullptr;
  if (!NamedBits) {
    NamedBits.emplace(Parts->Card(), NamesFile, PosNamesFile);
    Parts->Io().SetBits(&*NamedBits);
  }
  return &*NamedBits;
}

}  // namespace sheetline
