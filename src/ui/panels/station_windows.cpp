/*
 * Makes the station's windows together and takes them down in the reverse order inside one
 * settings batch.
 */
#include "ui/panels/station_windows.h"

#include "core/settings/ini_read_order.h"
#include "ui/editor/prog_window.h"
#include "ui/io/io_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/sel_wind.h"

namespace sheetline {

TStationWindows::TStationWindows(const std::string& program_file)
    : MainWindow(std::make_unique<TFormPrgSimu>()),
      Io(std::make_unique<TFormIO>()),
      Selector(std::make_unique<TFormSelWind>(MainWindow.get())),
      Creasing(std::make_unique<TFormCreasing>()),
      Editor(std::make_unique<TFormProg>(program_file)) {}

TStationWindows::~TStationWindows() {
  // The windows save their values as they go: in one write per file.
  const TSettingsWriteBatch batch;
  // Reset by hand because members are destroyed only after this body ends, when the batch is
  // already gone and their saving would fall outside it.
  Editor.reset();
  Creasing.reset();
  Selector.reset();
  Io.reset();
  MainWindow.reset();
}

}  // namespace sheetline
