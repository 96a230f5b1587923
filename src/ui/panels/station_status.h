#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sheetline {

class TAllSteps;
class TCardDriver;
class TErrorLog;
class TModbusServer;

// A link the station keeps to the outside world, as one row of the status line.
struct TLinkWatch {
  // As the operator knows it ("Modbus/TCP"); a name, never translated.
  std::string Name;
  // From the GUI thread, without waiting.
  std::function<bool()> Up;
};

// One field of the status line: its component's name, its text as written (translated
// where it is shown), what stands for the text's "%1" untranslated (a number, program
// names, an entry of the log), and whether it calls for the operator's eye.
struct TStatusField {
  std::string Name;
  std::string Text;
  std::string Fill;
  bool Warn = false;
  // The line of the status line it stands on: the programs, the card and its links,
  // the station's server, the error log.
  int Row = 0;
};

// What the main window's status line tells of the station, decided without a window:
// the programs running, paused and held (by name: an edit or a breakpoint holds them),
// the card and whether its bits are simulated, the state of every link, and the newest
// entry of the error log's list. Programs are read through their snapshots only.
class TStationStatus {
 public:
  struct TParts {
    // Each may be missing (a station without programs, without an error log).
    TAllSteps* Programs = nullptr;
    TCardDriver* Card = nullptr;
    // The card is the station's own simulated card.
    bool OwnCard = true;
    TErrorLog* Log = nullptr;
    std::vector<TLinkWatch> Links;
  };

  explicit TStationStatus(TParts parts) : Parts(std::move(parts)) {}

  // Another link's row, after those the station started with.
  void AddLink(TLinkWatch link) { Parts.Links.push_back(std::move(link)); }
  // The station's Modbus server, where it listens and whom it serves; none: no row.
  void ShowServer(const TModbusServer* server) { Server = server; }

  // The fields in the order they are shown; a field with no text is not shown.
  std::vector<TStatusField> Fields() const;
  // Whether any program runs: ending the station would stop a machine.
  bool ProgramsRun() const { return CountPrograms().Running > 0; }
  // The programs held, by name, in file order.
  std::vector<std::string> Held() const;
  // Releases the held programs as "Run" of the program editor does: every program
  // starts afresh after an edit, one held at a breakpoint goes on from there.
  void Release();

 private:
  struct TCount {
    int Running = 0;
    int Paused = 0;
    std::vector<std::string> Held;
  };
  TCount CountPrograms() const;

  TParts Parts;
  const TModbusServer* Server = nullptr;
};

}  // namespace sheetline
