#pragma once

#include <string>
#include <vector>

namespace sheetline {

// What the plant may ask of the station, least first.
enum class TPlantCommands { Off, Parameters, Programs };
enum class TPlantFormat { Sparkplug, Json };

// The settings of section "Plant".
struct TPlantSettings {
  std::string Host;
  int Port = 0;
  std::string Group = "sheetline";
  std::string EdgeNode;
  int KeepAliveS = 10;
  TPlantFormat Format = TPlantFormat::Sparkplug;
  std::string Username;
  // The password, read from the file "PasswordFile" names; never from a setting.
  std::string Password;
  std::string CaFile;
  std::string CertFile;
  std::string KeyFile;
  TPlantCommands Commands = TPlantCommands::Off;
  // Least time between two data messages, in milliseconds; the numbers (counters,
  // parameters, run states) are looked at as often.
  int IntervalMs = 10;

  // "HOST:PORT", as the broker is told.
  std::string Broker() const { return Host + ":" + std::to_string(Port); }
};

// Reads section "Plant"; `broker` ("HOST[:PORT]") stands for its "Broker" when given.
// Every value that can't be taken is said in `problems` and the link is not made
// (false): a station joins the plant as it was set up, or not at all. Off (false
// with no problem) when no broker is named.
bool ReadPlantSettings(const std::string& broker, TPlantSettings& settings, std::vector<std::string>& problems);

// The edge node's name when none is set: the host's and the working folder's, in the
// characters a topic level may hold.
std::string DefaultEdgeNode(const std::string& host, const std::string& working_folder);

// "HOST[:PORT]" into its parts; the port 1883, or 8883 with TLS, when not given.
bool ReadBrokerAddress(const std::string& text, bool tls, std::string& host, int& port);

}  // namespace sheetline
