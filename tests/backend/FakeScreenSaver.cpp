/*
 * Plays a D-Bus service on a private connection, so that a test can see which calls a program made
 * to it. The constructor claims the name and only then starts a thread, which takes messages off
 * the connection, records the method calls and replies. The test reads the record under the lock
 * the serving thread takes to write it, and can wait on a condition until enough calls are in.
 */
#include "FakeScreenSaver.h"

#include <dbus/dbus.h>

#include <chrono>

namespace {

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr dbus_uint32_t kCookie = 7;

}  // namespace

FakeScreenSaver::FakeScreenSaver(const std::string& Address) {
  DBusError error;
  dbus_error_init(&error);
  FConnection = dbus_connection_open_private(Address.c_str(), &error);
  // Without sole ownership of the name no thread starts, and an unjoinable FThread is how Serves()
  // reports that.
  if (!FConnection || !dbus_bus_register(FConnection, &error) ||
      dbus_bus_request_name(FConnection, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
          DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    dbus_error_free(&error);
    return;
  }
  FThread = std::thread([this] { Serve(); });
}

FakeScreenSaver::~FakeScreenSaver() {
  FStop = true;
  // The thread uses the connection until it ends, so the join has to come before the close.
  if (FThread.joinable()) FThread.join();
  if (FConnection) {
    dbus_connection_close(FConnection);
    dbus_connection_unref(FConnection);
  }
}

std::vector<std::string> FakeScreenSaver::Calls() const {
  std::lock_guard lock(FLock);
  return FCalls;
}

std::vector<std::string> FakeScreenSaver::Calls(size_t Count) const {
  std::unique_lock lock(FLock);
  // The condition is tested before the first wait, so calls already recorded count at once.
  FCalled.wait_for(lock, std::chrono::seconds(10), [&] { return FCalls.size() >= Count; });
  return FCalls;
}

void FakeScreenSaver::Serve() {
  // Short waits: the thread sees the end of the test within a tenth of a second.
  while (!FStop && dbus_connection_read_write(FConnection, 100)) {
    while (DBusMessage* message = dbus_connection_pop_message(FConnection)) {
      if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) Answer(message);
      dbus_message_unref(message);
    }
  }
}

void FakeScreenSaver::Answer(DBusMessage* Call) {
  const std::string method = dbus_message_get_member(Call) ? dbus_message_get_member(Call) : "";
  std::string call = method;
  DBusMessage* reply = dbus_message_new_method_return(Call);
  const char* application = nullptr;
  const char* reason = nullptr;
  dbus_uint32_t cookie = 0;
  if (method == "Inhibit" && dbus_message_get_args(Call, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING,
                                                   &reason, DBUS_TYPE_INVALID)) {
    call += "(" + std::string(application) + ", " + reason + ")";
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &kCookie, DBUS_TYPE_INVALID);
  } else if (method == "UnInhibit" && dbus_message_get_args(Call, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
    call += "(" + std::to_string(cookie) + ")";
  }
  {
    // Recorded before the reply goes out: a caller that has its answer already finds its call in
    // Calls().
    std::lock_guard lock(FLock);
    FCalls.push_back(call);
  }
  FCalled.notify_all();
  dbus_connection_send(FConnection, reply, nullptr);
  dbus_connection_flush(FConnection);
  dbus_message_unref(reply);
}
