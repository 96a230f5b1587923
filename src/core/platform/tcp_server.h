#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sheetline {

// What a TCP server does with its clients; called on the server's own thread only.
class TTcpClientHandler {
 public:
  virtual ~TTcpClientHandler() = default;
  // A new client from `address` (dotted IPv4); false closes it at once.
  virtual bool Accepted(int client, const std::string& address) = 0;
  // A client beyond the most the server takes, closed at once.
  virtual void Refused(const std::string& address) = 0;
  // Bytes the client sent; what to send back goes to the end of `reply`. False closes
  // the client (after what is in `reply` has been sent, as far as it can be at once).
  virtual bool Received(int client, const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& reply) = 0;
  // The client is in the middle of a request.
  virtual bool Pending(int client) const = 0;
  // The client is gone: it closed, stalled, sent what closes it or was refused.
  virtual void Closed(int client) = 0;
};

// A TCP server on an IPv4 address, on a thread of its own. It takes at most
// `MaxClients` clients at once, never waits for any one of them (a client's bytes are
// read as they come, a piece of each client's in turn, its answers sent without
// blocking), and closes a client whose request has not come whole within
// `StallLimit`, that sends nothing for `IdleLimit` or that leaves its answers unread.
// With no client sending, its thread sleeps until one does or one is due.
class TTcpServer {
 public:
  // A dotted IPv4 address.
  static bool IsAddress(const std::string& text);

  struct TOptions {
    std::string Host = "127.0.0.1";
    int Port = 0;  // 0: a free port, then Port() tells which
    int MaxClients = 8;
    std::chrono::milliseconds StallLimit{1000};
    std::chrono::milliseconds IdleLimit{60000};
  };

  TTcpServer(TOptions options, TTcpClientHandler& handler);
  // Ends the thread and closes every client.
  ~TTcpServer();
  TTcpServer(const TTcpServer&) = delete;
  TTcpServer& operator=(const TTcpServer&) = delete;

  // Binds and listens, then serves on the thread; false with the reason.
  bool Start(std::string& error);
  int Port() const;

 private:
  struct TState;
  std::unique_ptr<TState> State;
};

}  // namespace sheetline
