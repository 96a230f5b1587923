/*
 * Reads the plant link's settings and checks them before a connection is made from them.
 * ReadPlantSettings collects its objections in a list instead of stopping at the first, so that
 * all of them can be told at once, and succeeds only if the list is empty at the end. The smaller
 * functions split the broker's address, bound the numbers and make up a node name; after a failure
 * the settings may be partly filled.
 */
#include "core/plant/plant_settings.h"

#include <algorithm>
#include <filesystem>

#include "core/platform/program_identity.h"
#include "core/platform/secret_file.h"
#include "core/settings/ini_read_order.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

constexpr int kMqttPort = 1883;
constexpr int kMqttTlsPort = 8883;
// MQTT carries the keep-alive as a 16-bit number of seconds.
constexpr int kMostKeepAliveS = 65535;
constexpr int kMostIntervalMs = 60000;

// A Sparkplug group or edge node id is one topic level: no "/", "+" or "#".
bool IsTopicLevel(const std::string& text) {
  return !text.empty() && text.find_first_of("/+#") == std::string::npos;
}

std::string Setting(const char* key, const char* default_value = "") {
  return ReadSetting("", "Plant", key, default_value);
}

// A whole number of the setting within [least, most]; said when it is not.
void ReadBounded(const char* key, int least, int most, int& value, std::vector<std::string>& problems) {
  const std::string text = Setting(key);
  if (text.empty()) return;
  int read = 0;
  // The number goes into a variable of its own first, so a refused one leaves the default
  // standing: KeepAliveS=3 is below 5, is told as a problem, and the value stays 10.
  if (ReadWholeNumber(text, read) && read >= least && read <= most)
    value = read;
  else
    problems.push_back(std::string(key) + "=" + text + " is not a whole number from " + std::to_string(least) +
                       " to " + std::to_string(most));
}

}  // namespace

std::string DefaultEdgeNode(const std::string& host, const std::string& working_folder) {
  // Host "hall 2" in folder "/srv/press-1" gives "hall_2-press-1". The folder's last part keeps
  // two stations on one host apart if their folders are named differently.
  std::string name = (host.empty() ? "station" : host) + "-" + std::filesystem::path(working_folder).filename().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '/' || c == '+' || c == '#' || c == ' '; }, '_');
  return name;
}

bool ReadBrokerAddress(const std::string& text, bool tls, std::string& host, int& port) {
  // Without a colon this is npos, so substr takes the whole text as the host and the default port
  // stands. "HOST:1884" gives HOST and 1884. Both outputs are written even when the result is
  // false.
  const std::size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  port = tls ? kMqttTlsPort : kMqttPort;
  if (colon != std::string::npos && (!ReadWholeNumber(text.substr(colon + 1), port) || port < 1 || port > 65535))
    return false;
  return !host.empty() && host.find_first_of(" \t") == std::string::npos;
}

bool ReadPlantSettings(const std::string& broker, TPlantSettings& settings, std::vector<std::string>& problems) {
  const std::string address = broker.empty() ? Setting("Broker") : broker;
  if (address.empty()) return false;
  settings.CaFile = Setting("CaFile");
  settings.CertFile = Setting("CertFile");
  settings.KeyFile = Setting("KeyFile");
  // CaFile must be read before this: its presence alone is what chooses TLS, and with it port 8883
  // for an address that names none.
  if (!ReadBrokerAddress(address, !settings.CaFile.empty(), settings.Host, settings.Port))
    problems.push_back("Broker=" + address + " is not HOST:PORT");
  if (settings.CertFile.empty() != settings.KeyFile.empty())
    problems.push_back("CertFile and KeyFile go together");
  if ((!settings.CertFile.empty()) && settings.CaFile.empty()) problems.push_back("CertFile needs CaFile");
  settings.Group = Setting("Group", "sheetline");
  settings.EdgeNode = Setting("EdgeNode");
  if (settings.EdgeNode.empty()) settings.EdgeNode = DefaultEdgeNode(HostName(), WorkingDir());
  // Both ids become single levels of the topics; a slash within one would shift the levels after
  // it.
  if (!IsTopicLevel(settings.Group)) problems.push_back("Group=" + settings.Group + " must not hold / + #");
  if (!IsTopicLevel(settings.EdgeNode)) problems.push_back("EdgeNode=" + settings.EdgeNode + " must not hold / + #");
  ReadBounded("KeepAliveS", 5, kMostKeepAliveS, settings.KeepAliveS, problems);
  ReadBounded("IntervalMs", 0, kMostIntervalMs, settings.IntervalMs, problems);
  const std::string format = Setting("Format", "sparkplug");
  if (format == "sparkplug")
    settings.Format = TPlantFormat::Sparkplug;
  else if (format == "json")
    settings.Format = TPlantFormat::Json;
  else
    problems.push_back("Format=" + format + " is neither sparkplug nor json");
  const std::string commands = Setting("Commands", "off");
  if (commands == "off")
    settings.Commands = TPlantCommands::Off;
  else if (commands == "parameters")
    settings.Commands = TPlantCommands::Parameters;
  else if (commands == "programs")
    settings.Commands = TPlantCommands::Programs;
  else
    problems.push_back("Commands=" + commands + " is none of off, parameters, programs");
  settings.Username = Setting("Username");
  // Refused even when a PasswordFile is named as well, and the text of the password is kept out of
  // the message.
  if (!Setting("Password").empty())
    problems.push_back("Password is never taken from a setting: name a PasswordFile only its owner may read");
  const std::string password_file = Setting("PasswordFile");
  std::string error;
  if (!password_file.empty() && !ReadSecretFile(password_file, settings.Password, error))
    problems.push_back("PasswordFile: " + error);
  if (!password_file.empty() && settings.Username.empty()) problems.push_back("PasswordFile needs a Username");
  // Entries already in the list count too, so the caller has to hand in an empty one.
  return problems.empty();
}

}  // namespace sheetline
