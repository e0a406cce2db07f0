#include "backend/SwayIpc.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The i3 IPC's framing, which sway speaks: a magic word, the payload's length and the message's
// type, then the payload.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr uint32_t kRunCommand = 0;
// sway answers at once; one that hangs must not hold the program.
constexpr int kAnswerTimeoutMs = 1000;

// A connection to sway's socket; -1 where SWAYSOCK names none that answers.
int ConnectToSway() {
  const char* path = std::getenv("SWAYSOCK");
  if (!path || !*path) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) return -1;
  std::strcpy(address.sun_path, path);
  const int channel = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (channel < 0) return -1;
  timeval timeout{kAnswerTimeoutMs / 1000, (kAnswerTimeoutMs % 1000) * 1000};
  setsockopt(channel, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(channel, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (connect(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(channel);
    return -1;
  }
  return channel;
}

bool WriteAll(int channel, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = send(channel, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool ReadAll(int channel, char* data, size_t size) {
  while (size > 0) {
    const ssize_t got = recv(channel, data, size, 0);
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// Sends one message and reads its answer's payload; false when sway did not answer.
bool Exchange(int channel, uint32_t type, const std::string& payload, std::string* answer) {
  std::vector<char> message(kMagic, kMagic + sizeof kMagic);
  const uint32_t header[] = {static_cast<uint32_t>(payload.size()), type};
  const char* headerBytes = reinterpret_cast<const char*>(header);
  message.insert(message.end(), headerBytes, headerBytes + sizeof header);
  message.insert(message.end(), payload.begin(), payload.end());
  if (!WriteAll(channel, message.data(), message.size())) return false;
  char magic[sizeof kMagic];
  uint32_t answerHeader[2];
  if (!ReadAll(channel, magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !ReadAll(channel, reinterpret_cast<char*>(answerHeader), sizeof answerHeader))
    return false;
  constexpr uint32_t kLongestAnswer = 1 << 16;
  if (answerHeader[0] > kLongestAnswer) return false;
  answer->assign(answerHeader[0], '\0');
  return ReadAll(channel, answer->data(), answer->size());
}

}  // namespace

bool SwayRuns() {
  const int channel = ConnectToSway();
  if (channel < 0) return false;
  close(channel);
  return true;
}

namespace {

SwayAnswer AskSway(const std::string& commands) {
  const int channel = ConnectToSway();
  if (channel < 0) return SwayAnswer::Unreached;
  std::string answer;
  const bool answered = Exchange(channel, kRunCommand, commands, &answer);
  close(channel);
  if (!answered) return SwayAnswer::Unreached;
  // One result per command: [{"success": true}], or false with the error ("No matching node.").
  if (answer.find("No matching") != std::string::npos) return SwayAnswer::NoSuchWindow;
  return answer.find("false") == std::string::npos ? SwayAnswer::Done : SwayAnswer::Refused;
}

// sway names the windows of its Xwayland by their X window ids.
std::string About(unsigned long xWindow) { return "[id=" + std::to_string(xWindow) + "] "; }

}  // namespace

SwayAnswer AskSwayAbout(unsigned long xWindow, const std::string& command) { return AskSway(About(xWindow) + command); }

SwayAnswer FocusUnderSway(const std::vector<unsigned long>& bottomFirst) {
  std::string commands;
  for (unsigned long window : bottomFirst) commands += (commands.empty() ? "" : "; ") + About(window) + "focus";
  return AskSway(commands);
}
