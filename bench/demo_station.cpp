/*
 * Copies the demo's files into a temporary folder, makes it the working folder, builds the station
 * and then its windows there, and takes it all down in reverse.
 */
#include "demo_station.h"

#include <QDir>
#include <QFile>
#include <fstream>

#include "core/station/station.h"
#include "ui/station/station_windows.h"

namespace sheetline::bench {

TDemoStation::TDemoStation(const std::string& more_programs) {
  for (const char* name : {"ionames.txt", "posnames.txt"})
    QFile::copy(QString(SOURCE_DIR "/examples/") + name, Folder.filePath(name));
  const std::string program_file = Folder.filePath("sheetline.prg").toStdString();
  {
    std::ifstream demo(SOURCE_DIR "/examples/sheetline.prg", std::ios::binary);
    // The temporary stream is closed when this statement ends, so the file is complete before the
    // windows get its name.
    std::ofstream(program_file, std::ios::binary) << demo.rdbuf() << more_programs;
  }
  Was = QDir::currentPath();
  QDir::setCurrent(Folder.path());
  TStationOptions options;
  options.NamesFile = Folder.filePath("ionames.txt").toStdString();
  options.PosNamesFile = Folder.filePath("posnames.txt").toStdString();
  TheStation = std::make_unique<TStation>(options);
  TheWindows = std::make_unique<TStationWindows>(*TheStation, program_file);
}

TDemoStation::~TDemoStation() {
  TheStation->End();
  // The windows were made on a reference to the station, so they go first.
  TheWindows.reset();
  TheStation.reset();
  // Folder deletes itself after this body, when it is no longer the working folder.
  QDir::setCurrent(Was);
}

}  // namespace sheetline::bench
