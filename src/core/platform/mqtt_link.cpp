/*
 * Runs one MQTT 5 connection by hand through libmosquitto's loop calls. Connect only starts the
 * attempt; repeated calls to Service poll the socket, let the library read, write and do its timed
 * work, and return what happened as a round. The library's callbacks reach that round and the
 * link's connected flag through the shared context, whose round pointer is set only while the
 * library may report into it. Publish and Subscribe hand messages to the library, and Service
 * sends whatever is still queued.
 */
#include "core/platform/mqtt_link.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace sheetline {
namespace {

// For MOSQ_ERR_ERRNO the reason is in errno, so this must run before any other call can change it.
std::string ErrorText(int rc) {
  if (rc == MOSQ_ERR_ERRNO) return std::strerror(errno);
  return mosquitto_strerror(rc);
}

}  // namespace

struct TMqttLink::TContext {
  mosquitto* Client = nullptr;
  // The round the callbacks add to: they run inside Service only.
  TRound* Round = nullptr;
  // Points at the link's own flag, since the callbacks capture nothing and get only this context.
  bool* Connected = nullptr;
};

TMqttLink::TMqttLink(TMqttOptions options) : Options(std::move(options)), Context(new TContext) {
  static std::once_flag library;
  // The library's set-up is for the whole process, so it runs once however many links are made.
  std::call_once(library, [] { mosquitto_lib_init(); });
  Context->Connected = &Connected;
  Context->Client = mosquitto_new(Options.ClientId.c_str(), true, Context);
  // Client stays null here; Connect then reports the failure.
  if (!Context->Client) return;
  mosquitto_int_option(Context->Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_connect_v5_callback_set(Context->Client, [](mosquitto*, void* data, int rc, int, const mosquitto_property*) {
    auto* context = static_cast<TContext*>(data);
    if (!context->Round) return;
    if (rc == 0) {
      *context->Connected = true;
      context->Round->Event = TEvent::Up;
    } else {
      // The code is the broker's MQTT 5 reason, numbered apart from the library's own errors,
      // hence mosquitto_reason_string and not ErrorText.
      context->Round->Event = TEvent::Refused;
      context->Round->Reason = mosquitto_reason_string(rc);
    }
  });
  mosquitto_disconnect_v5_callback_set(Context->Client, [](mosquitto*, void* data, int rc, const mosquitto_property*) {
    auto* context = static_cast<TContext*>(data);
    // A refusal is followed by the closing of the connection; the refusal and its reason must not
    // be overwritten by that.
    if (!context->Round || context->Round->Event == TEvent::Refused) return;
    *context->Connected = false;
    context->Round->Event = TEvent::Lost;
    context->Round->Reason = rc == MOSQ_ERR_KEEPALIVE ? "the broker did not answer within the keep-alive time"
                             : rc == MOSQ_ERR_CONN_LOST ? "the connection was closed"
                                                        : ErrorText(rc);
  });
  mosquitto_message_v5_callback_set(
      Context->Client, [](mosquitto*, void* data, const mosquitto_message* message, const mosquitto_property* properties) {
        auto* context = static_cast<TContext*>(data);
        if (!context->Round) return;
        TMqttMessage received;
        received.Topic = message->topic;
        received.Payload.assign(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
        char* name = nullptr;
        char* value = nullptr;
        // A message may carry several user properties. The first search starts at the list's head,
        // and later ones skip the property just found. The library allocates each name and value,
        // so both are freed on every pass. The first "client_id" with a non-empty value wins.
        for (const mosquitto_property* property =
                 mosquitto_property_read_string_pair(properties, MQTT_PROP_USER_PROPERTY, &name, &value, false);
             property;
             property = mosquitto_property_read_string_pair(property, MQTT_PROP_USER_PROPERTY, &name, &value, true)) {
          if (received.SenderId.empty() && std::strcmp(name, "client_id") == 0) received.SenderId = value;
          std::free(name);
          std::free(value);
          name = value = nullptr;
        }
        context->Round->Received.push_back(std::move(received));
      });
}

TMqttLink::~TMqttLink() {
  if (Context->Client) mosquitto_destroy(Context->Client);
  delete Context;
}

bool TMqttLink::Connect(const TMqttWill& will, std::string& error) {
  mosquitto* client = Context->Client;
  if (!client) {
    error = "no MQTT client could be made";
    return false;
  }
  // Stays false until the broker accepts, so Publish and Subscribe return false while the
  // connection is being made.
  Connected = false;
  int rc = mosquitto_username_pw_set(client, Options.Username.empty() ? nullptr : Options.Username.c_str(),
                                     Options.Password.empty() ? nullptr : Options.Password.c_str());
  if (rc == MOSQ_ERR_SUCCESS && !Options.CaFile.empty())
    rc = mosquitto_tls_set(client, Options.CaFile.c_str(), nullptr,
                           Options.CertFile.empty() ? nullptr : Options.CertFile.c_str(),
                           Options.KeyFile.empty() ? nullptr : Options.KeyFile.c_str(), nullptr);
  if (rc != MOSQ_ERR_SUCCESS) {
    error = "TLS: " + ErrorText(rc);
    return false;
  }
  if (!will.Topic.empty())
    rc = mosquitto_will_set_v5(client, will.Topic.c_str(), static_cast<int>(will.Payload.size()), will.Payload.data(),
                               will.Qos, will.Retain, nullptr);
  if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_connect_async(client, Options.Host.c_str(), Options.Port, Options.KeepAliveS);
  if (rc != MOSQ_ERR_SUCCESS) {
    // The text is taken before the disconnect, which could change errno.
    error = ErrorText(rc);
    mosquitto_disconnect(client);
    return false;
  }
  IsOpen = true;
  return true;
}

void TMqttLink::Disconnect() {
  if (!IsOpen) return;
  mosquitto_disconnect(Context->Client);
  // What the DISCONNECT needs to reach the socket; nothing waits for the broker.
  TRound round;
  // A disconnect callback run by this write reports into a local round that is then dropped.
  Context->Round = &round;
  mosquitto_loop_write(Context->Client, 1);
  Context->Round = nullptr;
  IsOpen = Connected = false;
}

// True means the library took the message, not that the broker has received it.
bool TMqttLink::Publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
  if (!Connected) return false;
  return mosquitto_publish_v5(Context->Client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                              qos, retain, nullptr) == MOSQ_ERR_SUCCESS;
}

bool TMqttLink::Subscribe(const std::string& topic, int qos) {
  if (!Connected) return false;
  return mosquitto_subscribe_v5(Context->Client, nullptr, topic.c_str(), qos, 0, nullptr) == MOSQ_ERR_SUCCESS;
}

bool TMqttLink::WantsWrite() const { return IsOpen && mosquitto_want_write(Context->Client); }

// Keeps a refusal, and a reason a callback already gave, over the general one passed in. Service
// calls it with the context's round cleared, so the disconnect here reports nothing more.
void TMqttLink::Lost(TRound& round, const std::string& reason) {
  if (round.Event != TEvent::Refused) {
    round.Event = TEvent::Lost;
    if (round.Reason.empty()) round.Reason = reason;
  }
  mosquitto_disconnect(Context->Client);
  IsOpen = Connected = false;
}

TMqttLink::TRound TMqttLink::Service(int wake_fd, int timeout_ms) {
  TRound round;
  mosquitto* client = Context->Client;
  // With no connection the socket is -1, which poll ignores: the call still waits for wake_fd or
  // the time-out, then returns an empty round.
  const int socket = IsOpen ? mosquitto_socket(client) : -1;
  // A socket still connecting shows that it is through by becoming writable, so POLLOUT is asked
  // for until the broker accepts.
  pollfd fds[2] = {{socket, static_cast<short>(POLLIN | (WantsWrite() || !Connected ? POLLOUT : 0)), 0},
                   {wake_fd, POLLIN, 0}};
  // After an interrupted poll revents are still 0, so only the timed work below is done.
  if (::poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return round;
  if (socket < 0) return round;
  Context->Round = &round;
  int rc = MOSQ_ERR_SUCCESS;
  if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(client, 1);
  if (rc == MOSQ_ERR_SUCCESS && (fds[0].revents & POLLOUT)) rc = mosquitto_loop_write(client, 1);
  // Runs even when the socket was quiet: the keep-alive pings and their time-out depend on Service
  // being called regularly.
  if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(client);
  Context->Round = nullptr;
  if (round.Event == TEvent::Refused) {
    Lost(round, round.Reason);
  } else if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_CONN_PENDING) {
    Lost(round, rc == MOSQ_ERR_CONN_LOST ? "the connection was closed" : ErrorText(rc));
  } else if (round.Event == TEvent::Lost) {
    // The callback told of the loss though the calls returned no error; only the flags are left to
    // clear.
    IsOpen = Connected = false;
  }
  return round;
}

}  // namespace sheetline
