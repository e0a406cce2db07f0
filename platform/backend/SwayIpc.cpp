#include "backend/SwayIpc.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The i3 IPC's framing, which sway speaks: a magic word, the payload's length and the message's
// type, then the payload.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr uint32_t kRunCommand = 0;
// sway answers at once; one that hangs must not hold the program.
constexpr int kAnswerTimeoutMs = 1000;

// The socket the program reaches sway by (ReachSway); empty where no sway runs.
std::string gSocket;

// A connection to the socket at `path`; -1 where none answers there.
int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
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

// Whether a socket answers at `path`.
bool Answers(const std::string& path) {
  const int channel = Connect(path);
  if (channel < 0) return false;
  close(channel);
  return true;
}

// The socket sway opened for itself when it runs as this process: it names it after its user and
// its process (sway-ipc.<user>.<process>.sock), in its runtime folder, which need not be the
// program's. The system's table of named local sockets holds it, wherever it is.
std::string SocketOfProcess(int process) {
  if (process <= 0) return "";
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);  // the heading
  const std::string ending = "." + std::to_string(process) + ".sock";
  while (std::getline(table, line)) {
    // Num RefCount Protocol Flags Type St Inode, then the path of a named socket.
    std::istringstream fields(line);
    std::string field, path;
    for (int i = 0; i < 7; ++i) fields >> field;
    if (!std::getline(fields >> std::ws, path)) continue;
    constexpr std::string_view kPrefix = "sway-ipc.";
    std::string_view name(path);
    name.remove_prefix(name.rfind('/') + 1);
    if (!name.starts_with(kPrefix) || !name.ends_with(ending) || name.size() <= kPrefix.size() + ending.size())
      continue;
    const std::string_view user = name.substr(kPrefix.size(), name.size() - kPrefix.size() - ending.size());
    if (user.find_first_not_of("0123456789") == std::string_view::npos) return path;
  }
  return "";
}

int ConnectToSway() { return Connect(gSocket); }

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

bool ReachSway(int windowManagerProcess) {
  const char* named = std::getenv("SWAYSOCK");
  gSocket = named ? named : "";
  if (Answers(gSocket)) return true;
  gSocket = SocketOfProcess(windowManagerProcess);
  if (Answers(gSocket)) return true;
  gSocket.clear();
  return false;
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
