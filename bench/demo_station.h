#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace sheetline {
class TStation;
class TStationWindows;
}  // namespace sheetline

namespace sheetline::bench {

// The station on the demo's files, in a folder of its own that is the working folder
// while it runs, with its windows made as the app makes them; `more_programs` is put
// after the demo's programs.
class TDemoStation {
 public:
  explicit TDemoStation(const std::string& more_programs = {});
  ~TDemoStation();

  TStation& Station() { return *TheStation; }
  TStationWindows& Windows() { return *TheWindows; }

 private:
  QTemporaryDir Folder;
  QString Was;
  std::unique_ptr<TStation> TheStation;
  std::unique_ptr<TStationWindows> TheWindows;
};

}  // namespace sheetline::bench
