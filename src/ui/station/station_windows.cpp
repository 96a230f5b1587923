/*
 * Builds the windows over a station it only refers to, and links them with each other and with the
 * station's programs. The constructor gives the program list its dialogs and component access,
 * makes each window after those whose pointers it is handed, and restarts the programs last. The
 * destructor takes the windows down in reverse and then takes back what the program list was
 * given.
 */
#include "ui/station/station_windows.h"

#include <stdexcept>

#include "core/engine/model/all_steps.h"
#include "core/errorlog/error_log.h"
#include "core/settings/ini_read_order.h"
#include "core/station/station.h"
#include "ui/editor/prog_window.h"
#include "ui/errorlog/errors_window.h"
#include "ui/io/io_window.h"
#include "ui/io/machine_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/sel_wind.h"
#include "ui/trace/trace_window.h"

namespace sheetline {
namespace {

TIoBits& NamedBits(TStation& station) {
  TIoBits* bits = station.Bits();
  if (!bits) throw std::logic_error("the station's windows need the bits' name file");
  return *bits;
}

TStationStatus::TParts StatusParts(TStation& station) {
  TCardDriver& card = station.Machine().Card();
  TStationStatus::TParts parts{station.Programs().get(), &card, station.OwnCard(), ErrorLog(), {}};
  // The link gets a row only if the card is on one at this moment. The function keeps a reference
  // to the card, so the card must live as long as the status can call it.
  if (card.OnLink()) parts.Links.push_back({"Modbus", [&card] { return card.LinkUp(); }});
  return parts;
}

}  // namespace

// The windows are made in the body: the main window asks for those made after it
// while it is made, and finds none yet.
TStationWindows::TStationWindows(TStation& station, const std::string& program_file)
    : Programs(*station.Programs()), StationStatus(StatusParts(station)) {
  StationStatus.ShowServer(station.Server());
  Programs.SetDialogs(&Dialogs);
  Programs.SetComponents(&Access);
  if (TErrorLog* log = ErrorLog()) ErrorsWindow = std::make_unique<TErrors>(*log);
  TMachine& machine = station.Machine();
  MainWindow = std::make_unique<TFormPrgSimu>(machine, Starts, static_cast<TOtherWindows&>(*this), &Language,
                                              &StationStatus);
  if (TTraceRecorder* recorder = station.Recorder())
    TraceWindow = std::make_unique<TFormTrace>(*recorder, station.Sampler(), NamedBits(station), machine.Posts());
  TMachineModel* model = station.Model();
  if (model) MachineWindow = std::make_unique<TFormMachine>(*model, NamedBits(station));
  // The trace and machine windows are passed as plain pointers, null where none was made, so both
  // must be made before this one and go after it.
  IoWindow = std::make_unique<TFormIO>(NamedBits(station), machine.Counters(), nullptr, TraceWindow.get(),
                                       &station.PlantStatus(), model, MachineWindow.get());
  SelectorWindow = std::make_unique<TFormSelWind>(MainWindow.get());
  CreasingWindow = std::make_unique<TFormCreasing>(IoWindow->IoBits(), Starts, machine.Posts());
  station.OpenProgramFile(program_file);
  EditorWindow = std::make_unique<TFormProg>(station.Document());
  Starts.SetEditor(EditorWindow.get());
  // Last, because by now the dialogs, the component access, the windows and the editor behind
  // Starts are all in place.
  Programs.RestartAll();
}

void TStationWindows::ShowPlant(const TPlantStatus& plant) {
  // The state is looked at once for whether to add the row, then at every call for whether the
  // link is up; any state but Up counts as down. The plant must outlive the status.
  if (plant.State() != TPlantState::Off)
    StationStatus.AddLink({"Plant", [&plant] { return plant.State() == TPlantState::Up; }});
}

TStationWindows::~TStationWindows() {
  // The windows save their values as they go: in one write per file.
  const TSettingsWriteBatch batch;
  // Starts holds a plain pointer to the editor, so it lets go before the editor is deleted.
  Starts.SetEditor(nullptr);
  EditorWindow.reset();
  CreasingWindow.reset();
  SelectorWindow.reset();
  IoWindow.reset();
  MachineWindow.reset();
  TraceWindow.reset();
  MainWindow.reset();
  ErrorsWindow.reset();
  // Dialogs and Access are members of this object, so the program list must not keep pointers to
  // them beyond this point.
  Programs.SetComponents(nullptr);
  Programs.SetDialogs(nullptr);
}

QWidget* TStationWindows::ProgramEditor() { return EditorWindow.get(); }

}  // namespace sheetline
