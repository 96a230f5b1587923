/*
 * Serves TCP clients from one thread that sleeps in poll. Start opens the listening socket and an
 * eventfd and then launches Serve, which accepts clients, hands what they send to the handler and
 * sends its replies. What a socket does not take at once waits in the client's Unsent until poll
 * reports room. The client list has no lock: the serving thread alone uses it until the destructor
 * has woken and joined that thread.
 */
#include "core/platform/tcp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace sheetline {
namespace {

// Answers a client has not taken beyond this: it does not read them, and is closed.
constexpr std::size_t kMostUnsentAnswers = 64 * 1024;

std::string PeerAddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

}  // namespace

struct TTcpServer::TState {
  using TClock = std::chrono::steady_clock;
  struct TClient {
    int Id = 0;
    int Fd = -1;
    TClock::time_point LastBytes;
    // When its request under way began; a request is to come whole within the stall limit.
    TClock::time_point RequestBegun;
    bool Requesting = false;
    // While this holds bytes, Serve asks poll for POLLOUT as well.
    std::vector<std::uint8_t> Unsent;
  };

  TOptions Options;
  // The handler must outlive the server, whose destructor still calls Closed for the clients that
  // are left.
  TTcpClientHandler& Handler;
  int ListenFd = -1;
  int WakeFd = -1;
  int BoundPort = 0;
  // Ids count up and are not handed out again, unlike descriptors, so the handler can't mistake a
  // new client for an old one.
  int NextId = 1;
  std::vector<TClient> Clients;
  std::thread Thread;

  TState(TOptions options, TTcpClientHandler& handler) : Options(std::move(options)), Handler(handler) {}

  void Serve();
  void Accept();
  // False when the client is to be closed.
  bool Read(TClient& client);
  bool Send(TClient& client);
  // Erasing moves the later clients down, so references to them and their indices no longer hold
  // after this.
  void Close(std::size_t index) {
    ::close(Clients[index].Fd);
    Handler.Closed(Clients[index].Id);
    Clients.erase(Clients.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // How long poll may sleep: until the first stalled client is due, else for ever.
  int SleepMs() const;
};

TTcpServer::TTcpServer(TOptions options, TTcpClientHandler& handler)
    : State(std::make_unique<TState>(std::move(options), handler)) {}

TTcpServer::~TTcpServer() {
  // A server whose Start failed or was not called has no thread to wake.
  if (State->Thread.joinable()) {
    const std::uint64_t one = 1;
    // The count written makes WakeFd readable, which ends Serve's poll and the loop.
    while (::write(State->WakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    State->Thread.join();
  }
  while (!State->Clients.empty()) State->Close(State->Clients.size() - 1);
  if (State->ListenFd >= 0) ::close(State->ListenFd);
  if (State->WakeFd >= 0) ::close(State->WakeFd);
}

int TTcpServer::Port() const { return State->BoundPort; }

bool TTcpServer::IsAddress(const std::string& text) {
  in_addr address{};
  return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool TTcpServer::Start(std::string& error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(State->Options.Port));
  // The range is tested on the int, as the cast above wraps: 65536 would become 0 and ask for a
  // free port.
  if (State->Options.Port < 0 || State->Options.Port > 65535 ||
      ::inet_pton(AF_INET, State->Options.Host.c_str(), &address.sin_addr) != 1) {
    error = "\"" + State->Options.Host + ":" + std::to_string(State->Options.Port) + "\" is no IPv4 address and port";
    return false;
  }
  State->ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  State->WakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  const int on = 1;
  // SO_REUSEADDR lets a restarted station bind while connections of its last run linger in
  // TIME_WAIT. On failure the descriptors stay in State for the destructor to close.
  if (State->ListenFd < 0 || State->WakeFd < 0 ||
      ::setsockopt(State->ListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(State->ListenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(State->ListenFd, 16) != 0) {
    error = "can't listen on " + State->Options.Host + ":" + std::to_string(State->Options.Port) + ": " +
            std::strerror(errno);
    return false;
  }
  // With port 0 the system has chosen one at bind; this reads it back for Port().
  socklen_t size = sizeof address;
  ::getsockname(State->ListenFd, reinterpret_cast<sockaddr*>(&address), &size);
  State->BoundPort = ntohs(address.sin_port);
  // Started last, since the thread reads the fields set above without a lock.
  State->Thread = std::thread([state = State.get()] { state->Serve(); });
  return true;
}

// The cast drops fractions, so 1 ms is added: with 0.4 ms left poll would otherwise get 0 and spin
// until the client is due. One overdue by 5 ms gives -4, clamped to 0. The upper bound merely
// wakes the loop early, and it then computes the rest.
int TTcpServer::TState::SleepMs() const {
  TClock::time_point due = TClock::time_point::max();
  for (const TClient& client : Clients)
    due = std::min(due, client.Requesting ? client.RequestBegun + Options.StallLimit : client.LastBytes + Options.IdleLimit);
  if (due == TClock::time_point::max()) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - TClock::now()).count();
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left + 1, 0, 60000));
}

void TTcpServer::TState::Serve() {
  std::vector<pollfd> polled;
  for (;;) {
    // The wake and listening descriptors take the first two places, so client i is found at i + 2.
    polled.assign({{WakeFd, POLLIN, 0}, {ListenFd, POLLIN, 0}});
    for (const TClient& client : Clients)
      polled.push_back({client.Fd, static_cast<short>(POLLIN | (client.Unsent.empty() ? 0 : POLLOUT)), 0});
    if (::poll(polled.data(), polled.size(), SleepMs()) < 0 && errno != EINTR) return;
    if (polled[0].revents) return;
    const TClock::time_point now = TClock::now();
    // From the end, so that closing a client leaves the indices before it as they are.
    for (std::size_t i = Clients.size(); i-- > 0;) {
      TClient& client = Clients[i];
      const short events = polled[i + 2].revents;
      bool keep = true;
      if (events & POLLOUT) keep = Send(client);
      // A hang-up or an error goes through Read too, where recv reports it and the client is
      // closed.
      if (keep && (events & (POLLIN | POLLHUP | POLLERR))) keep = Read(client);
      // Counted from the request's start, not from the last byte: at a limit of 1000 ms, a client
      // that sends a byte every 500 ms is still closed if its request stays unfinished.
      if (keep && client.Requesting && now - client.RequestBegun >= Options.StallLimit) keep = false;
      if (keep && !client.Requesting && now - client.LastBytes >= Options.IdleLimit) keep = false;
      if (!keep) Close(i);
    }
    // Accepting comes after the pass over the clients, because a new one has no entry in `polled`
    // yet.
    if (polled[1].revents & POLLIN) Accept();
  }
}

void TTcpServer::TState::Accept() {
  for (;;) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    const int fd = ::accept4(ListenFd, reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const std::string text = PeerAddressText(address);
    if (static_cast<int>(Clients.size()) >= Options.MaxClients) {
      ::close(fd);
      Handler.Refused(text);
      continue;
    }
    const int id = NextId++;
    // An id that the handler turns down gets its Closed as well, so each id passed to Accepted is
    // ended by one Closed.
    if (!Handler.Accepted(id, text)) {
      ::close(fd);
      Handler.Closed(id);
      continue;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The idle time runs from here, so a client that connects and sends nothing is closed too.
    Clients.push_back({id, fd, TClock::now(), {}, false, {}});
  }
}

// One piece of what the client sent, so that a client that sends without pause takes
// its turn with the others; poll comes back while more is there.
bool TTcpServer::TState::Read(TClient& client) {
  std::uint8_t bytes[4096];
  ssize_t got;
  do got = ::recv(client.Fd, bytes, sizeof bytes, 0);
  while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  // Nothing to read just now is no reason to close.
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
  const TClock::time_point now = TClock::now();
  client.LastBytes = now;
  std::vector<std::uint8_t> reply;
  const bool keep = Handler.Received(client.Id, bytes, static_cast<std::size_t>(got), reply);
  const bool requesting = Handler.Pending(client.Id);
  // Set just when a request begins; later pieces of it must not push its deadline back.
  if (requesting && !client.Requesting) client.RequestBegun = now;
  client.Requesting = requesting;
  client.Unsent.insert(client.Unsent.end(), reply.begin(), reply.end());
  // Send stands first so that the last reply goes out even when the handler wants the client
  // closed.
  return Send(client) && keep;
}

bool TTcpServer::TState::Send(TClient& client) {
  while (!client.Unsent.empty()) {
    // Without MSG_NOSIGNAL, a client that has gone would raise SIGPIPE, which by default ends the
    // process.
    const ssize_t sent = ::send(client.Fd, client.Unsent.data(), client.Unsent.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    // The socket may take a part: of 1000 bytes with 600 sent, the last 400 move to the front.
    client.Unsent.erase(client.Unsent.begin(), client.Unsent.begin() + sent);
  }
  return client.Unsent.size() <= kMostUnsentAnswers;
}

}  // namespace sheetline
