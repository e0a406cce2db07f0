#include "ProgramThread.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "user/Hooks.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"

namespace {

constexpr UINT kCallMessage = WM_APP + 0x3A1;
// How long a call that has started may run: every call of the scripts reads a little and returns.
constexpr auto kStartedCallLimit = std::chrono::minutes(1);

struct Call {
  std::function<void()> body;
  std::mutex lock;
  std::condition_variable done;
  bool running = false;
  bool ran = false;
  bool abandoned = false;  // the poster stopped waiting before it ran
};

LRESULT TakeCall(int code, WPARAM removing, LPARAM data) {
  auto* msg = reinterpret_cast<MSG*>(data);
  if (code == HC_ACTION && removing == PM_REMOVE && msg->message == kCallMessage && !msg->hwnd) {
    // The poster holds a reference until it has seen the call run or given up.
    auto* holder = reinterpret_cast<std::shared_ptr<Call>*>(msg->lParam);
    std::shared_ptr<Call> call = *holder;
    delete holder;
    msg->message = WM_NULL;
    {
      std::lock_guard<std::mutex> guard(call->lock);
      if (call->abandoned) return CallNextHookEx(nullptr, code, removing, data);
      call->running = true;
    }
    call->body();
    std::lock_guard<std::mutex> guard(call->lock);
    call->ran = true;
    call->done.notify_all();
  }
  return CallNextHookEx(nullptr, code, removing, data);
}

}  // namespace

ProgramThread::ProgramThread()
    : FThread(GetCurrentThreadId()), FHook(SetWindowsHookEx(WH_GETMESSAGE, TakeCall, nullptr, GetCurrentThreadId())) {}

ProgramThread::~ProgramThread() {
  UnhookWindowsHookEx(FHook);
  // Calls nobody will take any more.
  MSG msg;
  while (PeekMessage(&msg, nullptr, kCallMessage, kCallMessage, PM_REMOVE))
    if (!msg.hwnd) delete reinterpret_cast<std::shared_ptr<Call>*>(msg.lParam);
}

void ProgramThread::TakeCalls() {
  // Taking the message runs the call (the hook).
  MSG msg;
  while (PeekMessage(&msg, nullptr, kCallMessage, kCallMessage, PM_REMOVE)) {
  }
}

bool ProgramThread::Run(const std::function<void()>& body, int timeoutMs) {
  auto call = std::make_shared<Call>();
  call->body = body;
  auto* holder = new std::shared_ptr<Call>(call);
  if (!PostThreadMessage(FThread, kCallMessage, 0, reinterpret_cast<LPARAM>(holder))) {
    delete holder;
    return false;
  }
  std::unique_lock<std::mutex> guard(call->lock);
  if (call->done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return call->ran; })) return true;
  // Not taken in time: it never runs. One that has started is waited for, as it uses the caller's things.
  if (!call->running) {
    call->abandoned = true;
    return false;
  }
  if (call->done.wait_for(guard, kStartedCallLimit, [&] { return call->ran; })) return false;
  std::printf("\nA call of the test on the program's thread has not returned in a minute: the program's thread is "
              "stuck inside it (a loop that does not end, a lock never freed). The test ends here and fails.\n%s\n",
              FStuckReport ? FStuckReport().c_str() : "");
  std::fflush(nullptr);
  _exit(1);
}
