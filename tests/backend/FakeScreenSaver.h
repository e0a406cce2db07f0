#pragma once
// The desktop's screen saver as a session bus offers it (org.freedesktop.ScreenSaver), played by
// the test: it answers each call, with a cookie to Inhibit, and keeps what it was asked.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// libdbus's own types, named only: its header defines TRUE and FALSE, which the platform's
// declare as constants.
struct DBusConnection;
struct DBusMessage;

class FakeScreenSaver {
 public:
  // Takes the screen saver's name on the bus at Address; Serves() says whether it could.
  explicit FakeScreenSaver(const std::string& Address);
  ~FakeScreenSaver();
  FakeScreenSaver(const FakeScreenSaver&) = delete;
  FakeScreenSaver& operator=(const FakeScreenSaver&) = delete;

  bool Serves() const { return FThread.joinable(); }
  // The calls answered so far, in order: "Inhibit(<application>, <reason>)" answered with the
  // cookie 7, "UnInhibit(<cookie>)", or the method's name alone.
  std::vector<std::string> Calls() const;
  // The calls once there are Count of them (a call that wants no answer comes when it comes), or
  // as they are after ten seconds.
  std::vector<std::string> Calls(size_t Count) const;

 private:
  void Serve();
  void Answer(DBusMessage* Call);

  DBusConnection* FConnection = nullptr;
  std::atomic<bool> FStop{false};
  mutable std::mutex FLock;
  mutable std::condition_variable FCalled;
  std::vector<std::string> FCalls;
  std::thread FThread;
};
