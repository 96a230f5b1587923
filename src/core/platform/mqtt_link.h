#pragma once

#include <string>
#include <vector>

namespace sheetline {

// Where an MQTT client connects and who it is there.
struct TMqttOptions {
  std::string Host;
  int Port = 1883;
  std::string ClientId;
  int KeepAliveS = 10;
  // Both empty: no login.
  std::string Username;
  std::string Password;
  // TLS when CaFile is set: the broker's certificate must be signed by it; CertFile and
  // KeyFile are the client's own, for a broker that asks for one.
  std::string CaFile;
  std::string CertFile;
  std::string KeyFile;
};

// A message the broker publishes to the connection, when the connection is lost.
struct TMqttWill {
  std::string Topic;
  std::string Payload;
  int Qos = 1;
  bool Retain = false;
};

struct TMqttMessage {
  std::string Topic;
  std::string Payload;
  // What the sender says of itself in the user property "client_id" (MQTT 5); empty
  // when it said nothing. The broker does not vouch for it: who may publish at all is
  // the broker's to decide.
  std::string SenderId;
};

// One MQTT 5 client connection through libmosquitto, driven by its owner's thread
// alone: no thread of the library's own, and no call waits on the network longer
// than the time it is given (a broker's host name is looked up when connecting).
class TMqttLink {
 public:
  explicit TMqttLink(TMqttOptions options);
  ~TMqttLink();
  TMqttLink(const TMqttLink&) = delete;
  TMqttLink& operator=(const TMqttLink&) = delete;

  // Begins a connection with its will (none without a topic); Service completes it. False with the reason when
  // it cannot even begin (a bad TLS file, an unknown host).
  bool Connect(const TMqttWill& will, std::string& error);
  // A DISCONNECT when connected, then the socket is closed; the will is not sent.
  void Disconnect();
  // Queued for sending; false when not connected.
  bool Publish(const std::string& topic, const std::string& payload, int qos, bool retain);
  bool Subscribe(const std::string& topic, int qos);

  enum class TEvent { None, Up, Refused, Lost };
  struct TRound {
    // The connection came up, the broker refused it, or it was lost, in this round.
    TEvent Event = TEvent::None;
    std::string Reason;
    std::vector<TMqttMessage> Received;
  };
  // Waits up to `timeout_ms` for the connection's socket or for `wake_fd` (a file
  // descriptor that becomes readable, -1 for none), then reads, writes and keeps the
  // connection alive as is due.
  TRound Service(int wake_fd, int timeout_ms);
  bool Up() const { return Connected; }
  // Connecting or connected.
  bool Open() const { return IsOpen; }
  // Bytes still to be written to the socket.
  bool WantsWrite() const;

 private:
  struct TContext;
  void Lost(TRound& round, const std::string& reason);

  TMqttOptions Options;
  TContext* Context;
  bool Connected = false;
  bool IsOpen = false;
};

}  // namespace sheetline
