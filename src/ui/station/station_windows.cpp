#include "ui/station/station_windows.h"

#include "core/errorlog/error_log.h"
#include "core/settings/ini_read_order.h"
#include "ui/editor/prog_window.h"
#include "ui/errorlog/errors_window.h"
#include "ui/io/io_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/sel_wind.h"

namespace sheetline {

TStationWindows::TStationWindows(const std::string& program_file)
    : ErrorsWindow(ErrorLog() ? std::make_unique<TErrors>(*ErrorLog()) : nullptr),
      MainWindow(std::make_unique<TFormPrgSimu>()),
      IoWindow(std::make_unique<TFormIO>()),
      SelectorWindow(std::make_unique<TFormSelWind>(MainWindow.get())),
      CreasingWindow(std::make_unique<TFormCreasing>()),
      EditorWindow(std::make_unique<TFormProg>(program_file)) {}

TStationWindows::~TStationWindows() {
  // The windows save their values as they go: in one write per file.
  const TSettingsWriteBatch batch;
  EditorWindow.reset();
  CreasingWindow.reset();
  SelectorWindow.reset();
  IoWindow.reset();
  MainWindow.reset();
  ErrorsWindow.reset();
}

}  // namespace sheetline
