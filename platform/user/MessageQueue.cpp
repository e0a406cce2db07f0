// The thread's message queue: posting, sending, and the retrieval order of GetMessage and
// PeekMessage (messages sent from other threads, posted messages, WM_QUIT, input, WM_PAINT,
// WM_TIMER).

#include "user/MessageQueue.h"

#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "user/Clock.h"
#include "user/HookChains.h"
#include "user/Hooks.h"
#include "user/Input.h"
#include "user/WindowTree.h"
#include "user/WindowInternals.h"

namespace {

// Never destroyed, like the main thread's queue below: exit handlers and static destructors may
// still destroy windows, which point to their queue.
std::mutex& gRegistryMutex = *new std::mutex;
// Maps thread ids to queues, guarded by gRegistryMutex. A queue found here for another thread may
// be used only while that mutex is held, since the reaper takes it before deleting.
std::map<DWORD, MessageQueue*>& gQueues = *new std::map<DWORD, MessageQueue*>;

thread_local MessageQueue* tQueue = nullptr;

// Frees the queue of a thread that ends; the main thread's queue stays for the exit path.
struct QueueReaper {
  ~QueueReaper() {
    // On Linux the thread id equals the process id only in the main thread.
    if (!tQueue || ::syscall(SYS_gettid) == ::getpid()) return;
    {
      // Erasing under the registry lock waits for a thread that is still posting through
      // QueueOfThread; after that nobody can look the queue up and it can be deleted.
      std::lock_guard<std::mutex> lock(gRegistryMutex);
      gQueues.erase(tQueue->threadId);
    }
    delete tQueue;
    tQueue = nullptr;
  }
};
thread_local QueueReaper tQueueReaper;

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // Time and cursor position are taken when the message is made, so a posted message reports the
  // moment of posting, not of retrieval.
  msg.time = static_cast<DWORD>(CurrentClock().Now());
  GetCursorPos(&msg.pt);
  return msg;
}

// Runs a message to its end on the calling thread: the hooks before, the window's procedure, then
// the hooks that see the result. fromOtherThread reaches the hooks as their wParam.
LRESULT SendHere(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread) {
  if (HooksInstalled(WH_CALLWNDPROC)) {
    CWPSTRUCT call{lParam, wParam, message, w->handle};
    // A hook may destroy the window. The guard covers the read of w->destroyed after the hooks,
    // and a destroyed window answers 0 without its procedure being called.
    WindowGuard guard(w);
    CallHookChain(WH_CALLWNDPROC, HC_ACTION, fromOtherThread, reinterpret_cast<LPARAM>(&call));
    if (w->destroyed) return 0;
  }
  // Read only now: a hook may have replaced the procedure to swallow this very message.
  LRESULT result = CallProcedure(w, message, wParam, lParam);
  if (HooksInstalled(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{result, lParam, wParam, message, w->handle};
    CallHookChain(WH_CALLWNDPROCRET, HC_ACTION, fromOtherThread, reinterpret_cast<LPARAM>(&ret));
  }
  return result;
}

}  // namespace

// Skips the handle lookup and the thread check of SendMessage, so the caller must already be on
// the window's thread.
LRESULT SendInternalMessage(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window || window->destroyed) return 0;
  return SendHere(window, message, wParam, lParam, false);
}

namespace {

// Queues a message for another thread's window; waits for the answer unless it is a notification.
LRESULT SendToOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool notify) {
  MessageQueue& me = CurrentQueue();
  std::unique_lock<std::mutex> table;
  MessageQueue* target = QueueOfWindow(window, table);
  if (!target) return 0;
  auto record = std::make_unique<CrossThreadSend>();
  record->msg = MakeMessage(window, message, wParam, lParam);
  record->notify = notify;
  CrossThreadSend* pending = record.get();
  {
    std::lock_guard<std::mutex> lock(target->mutex);
    // Ownership splits here: a notification's record is deleted by the receiver, while for a
    // waiting send the sender takes it back below and frees it once the answer is read.
    target->sent.push_back(record.release());
    target->Arrived(QS_SENDMESSAGE);
  }
  table.unlock();
  // The receiver may already have deleted a notification's record, so `pending` must not be
  // touched on this path.
  if (notify) return 0;
  std::unique_ptr<CrossThreadSend> owned(pending);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(target->mutex);
      // The wait is on the target's condition, which a send to this thread does not signal. It
      // therefore ends every 5 ms to let the loop look at this thread's own queue.
      if (target->sendDone.wait_for(lock, std::chrono::milliseconds(5), [&] { return pending->done; })) {
        return pending->result;
      }
    }
    // Answer what is sent to us meanwhile, so that two threads sending to each other go on.
    ReceiveCrossThreadSends(me);
  }
}

// Notes how far this thread has looked: a later wait returns at once when wakeCount differs from
// the value kept here.
void MarkLooked(MessageQueue& q) {
  std::lock_guard<std::mutex> lock(q.mutex);
  q.seenWakeCount = q.wakeCount;
  q.lastLookTime = CurrentClock().Now();
}

bool Peek(MessageQueue& q, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  // These steps run before any filter is applied and whatever the remove flag, so even a
  // PM_NOREMOVE peek can run window procedures for messages sent from other threads.
  PumpNativeEvents();
  ReceiveCrossThreadSends(q);
  DeliverDueHeldInput(q);
  // Takes the oldest posted message that passes both filters; those that don't pass stay in their
  // place. The quit flag is looked at only when none passes, so WM_QUIT comes after the matching
  // posted messages.
  const auto takePosted = [&] {
    std::lock_guard<std::mutex> lock(q.mutex);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!MessagePassesFilter(it->message, filterMin, filterMax) || !WindowPassesFilter(it->hwnd, filter)) continue;
      *msg = *it;
      if (remove) q.posted.erase(it);
      return true;
    }
    // WM_QUIT is given whatever the filter, as on the platform.
    if (!q.quitPosted) return false;
    *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) q.quitPosted = false;
    return true;
  };
  bool found = takePosted();
  if (!found) found = TakeInputMessage(q, filter, filterMin, filterMax, remove, msg);
  // Routing input that reached no window may have posted what follows from it (the leave of a
  // window that tracks the pointer): it is taken now, not after whatever comes next.
  if (!found) found = takePosted();
  // From here on each source is tried only if the earlier ones gave nothing: a due timer waits
  // while posted messages, input or painting keep coming.
  if (!found && MessagePassesFilter(WM_PAINT, filterMin, filterMax)) found = TakePaintMessage(q, filter, msg);
  if (!found && MessagePassesFilter(WM_TIMER, filterMin, filterMax)) found = TakeDueTimer(q, filter, remove, msg);
  if (!found && MessagePassesFilter(WM_MOUSEHOVER, filterMin, filterMax)) found = TakeHoverMessage(q, remove, msg);
  MarkLooked(q);
  if (!found) return false;
  // Recorded for a peek without removal too, and before the hooks run, so a hook that edits the
  // message does not change what GetMessageTime and GetMessagePos report.
  q.lastMessageTime = msg->time;
  q.lastMessagePoint = msg->pt;
  if (HooksInstalled(WH_GETMESSAGE)) {
    // The hooks get the caller's own MSG and may rewrite it; GetMessage tests for WM_QUIT only
    // after this.
    CallHookChain(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
  }
  return true;
}

// Waits until something new arrives or `deadline` passes.
void WaitForChange(MessageQueue& q, uint64_t deadline) {
  PresentDirtySurfaces();
  std::unique_lock<std::mutex> lock(q.mutex);
  // Something unseen is already there, so sleeping now would delay it. The caller isn't told why
  // the wait ended and has to look again.
  if (q.wakeCount != q.seenWakeCount || q.HasUnroutedInput() || !q.sent.empty()) return;
  uint64_t now = CurrentClock().Now();
  if (deadline != UINT64_MAX && deadline <= now) return;
  // A backend with native events waits on them; a wake-up from a queue ends its wait too.
  lock.unlock();
  // The mutex is free during this wait so that other threads can post. The argument is a duration:
  // with now 1000 and deadline 1250 it is 250, while UINT64_MAX is passed on unchanged as no
  // limit.
  if (WaitNativeEvents(deadline == UINT64_MAX ? UINT64_MAX : deadline - now)) return;
  lock.lock();
  // Checked again because a message may have arrived while the mutex was free, and its signal
  // would be missed by the wait below.
  if (q.wakeCount != q.seenWakeCount || q.HasUnroutedInput() || !q.sent.empty()) return;
  CurrentClock().WaitUntil(lock, q.wake, deadline);
}

uint64_t Earliest(uint64_t a, uint64_t b) { return a < b ? a : b; }

}  // namespace

// The queue is made at a thread's first use of it; until then QueueOfThread finds nothing and
// posts to that thread fail.
MessageQueue& CurrentQueue() {
  if (!tQueue) {
    (void)&tQueueReaper;  // registers the reaper of this thread's queue
    tQueue = new MessageQueue;
    tQueue->threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    // Entered last, with threadId already set, because other threads can reach the queue from this
    // point.
    gQueues[tQueue->threadId] = tQueue;
  }
  return *tQueue;
}

// Returns with the registry locked through `lock`, even when the result is null. The caller keeps
// the lock as long as it uses the pointer.
MessageQueue* QueueOfThread(DWORD threadId, std::unique_lock<std::mutex>& lock) {
  lock = std::unique_lock<std::mutex>(gRegistryMutex);
  auto it = gQueues.find(threadId);
  return it == gQueues.end() ? nullptr : it->second;
}

void PostToQueue(MessageQueue& queue, const MSG& msg) {
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.posted.push_back(msg);
  queue.Arrived(QS_POSTMESSAGE);
}

// Runs the waiting sends in order of arrival. Each is removed before it runs, so a nested call,
// made when a procedure itself sends and waits, can't run it twice. The mutex is not held
// meanwhile, as the procedure may need this queue.
void ReceiveCrossThreadSends(MessageQueue& q) {
  for (;;) {
    CrossThreadSend* record;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.sent.empty()) return;
      record = q.sent.front();
      q.sent.pop_front();
    }
    LRESULT result = 0;
    // If the window has gone, the record is still completed with 0, or its sender would wait
    // forever.
    if (Window* w = WindowFromHandle(record->msg.hwnd)) {
      // A count rather than a flag, because sends can nest; InSendMessage reads it.
      ++q.crossThreadSendDepth;
      result = SendHere(w, record->msg.message, record->msg.wParam, record->msg.lParam, true);
      --q.crossThreadSendDepth;
    }
    if (record->notify) {
      delete record;
      continue;
    }
    // The sender tests `done` under this same mutex and frees the record afterwards, so the record
    // must not be touched once the lock is released.
    std::lock_guard<std::mutex> lock(q.mutex);
    record->result = result;
    record->done = true;
    q.sendDone.notify_all();
  }
}

// A null filter lets everything through, -1 only messages without a window, and another handle
// that window and its children.
bool WindowPassesFilter(HWND window, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return window == nullptr;
  return window == filter || IsChild(filter, window);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> all;
    // The handles are collected first because a procedure may destroy or reorder windows, which
    // would break a walk along `next` during the sends.
    for (Window* t = Desktop()->firstChild; t; t = t->next) all.push_back(t->handle);
    for (HWND h : all) SendMessage(h, message, wParam, lParam);
    return 0;
  }
  MessageQueue& me = CurrentQueue();
  Window* w = WindowFromHandle(window);
  // A window of this thread is called directly, ahead of anything still posted. An unknown handle
  // takes the other path, which answers 0 when it finds no queue.
  if (w && w->queue == &me) return SendHere(w, message, wParam, lParam, false);
  return SendToOtherThread(window, message, wParam, lParam, false);
}

BOOL SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> all;
    for (Window* t = Desktop()->firstChild; t; t = t->next) all.push_back(t->handle);
    for (HWND h : all) SendNotifyMessage(h, message, wParam, lParam);
    return TRUE;
  }
  Window* w = WindowFromHandle(window);
  if (w && w->queue == &CurrentQueue()) {
    SendHere(w, message, wParam, lParam, false);
    return TRUE;
  }
  std::unique_lock<std::mutex> table;
  // This lookup only serves to report failure. Its lock must be released before SendToOtherThread,
  // which looks the queue up again with a lock of its own.
  if (!QueueOfWindow(window, table)) return FALSE;
  table.unlock();
  SendToOtherThread(window, message, wParam, lParam, true);
  return TRUE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  if (window == HWND_BROADCAST) {
    std::vector<HWND> all;
    for (Window* t = Desktop()->firstChild; t; t = t->next) all.push_back(t->handle);
    for (HWND h : all) PostMessage(h, message, wParam, lParam);
    return TRUE;
  }
  MSG msg = MakeMessage(window, message, wParam, lParam);
  std::unique_lock<std::mutex> table;
  MessageQueue* queue = QueueOfWindow(window, table);
  if (!queue) return FALSE;
  PostToQueue(*queue, msg);
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Makes sure the calling thread has a queue, so that posting to oneself works before any other
  // queue call.
  if (threadId == GetCurrentThreadId()) CurrentQueue();
  MSG msg = MakeMessage(nullptr, message, wParam, lParam);
  std::unique_lock<std::mutex> registry;
  // The registry stays locked until the message is queued, so a thread that is ending can't delete
  // its queue in between.
  MessageQueue* queue = QueueOfThread(threadId, registry);
  if (!queue) return FALSE;
  PostToQueue(*queue, msg);
  return TRUE;
}

// Quitting is a flag, not a queued entry: a second call only replaces the exit code, and messages
// posted later can still be retrieved before WM_QUIT.
void PostQuitMessage(int exitCode) {
  MessageQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.quitPosted = true;
  q.quitCode = exitCode;
  q.Arrived(QS_POSTMESSAGE);
}

// The id is 0xC000 plus the name's index, compared without regard to case: if "Foo" is registered
// first it gets 0xC000, "foo" then gets the same, and "Bar" 0xC001.
UINT RegisterWindowMessage(const char* name) {
  static std::mutex mutex;
  static std::vector<std::string> names;
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  for (size_t i = 0; i < names.size(); ++i) {
    if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
  }
  // 0x4000 names fill 0xC000 to 0xFFFF; one more would no longer fit in 16 bits.
  if (names.size() >= 0x4000) return 0;
  names.emplace_back(name);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  MessageQueue& q = CurrentQueue();
  if (Peek(q, msg, window, filterMin, filterMax, removeFlags)) return TRUE;
  // A loop that only polls never reaches WaitForChange, so finished drawing is presented here when
  // there is nothing to retrieve.
  PresentDirtySurfaces();
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  // -1 is not zero, so a loop that tests only for FALSE does not end on it.
  if (!msg) return -1;
  MessageQueue& q = CurrentQueue();
  for (;;) {
    if (Peek(q, msg, window, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
    uint64_t deadline = UINT64_MAX;
    // Timers count only if the filter lets them be taken. Otherwise a due one would end each wait
    // at once and the loop would spin without retrieving it.
    if (MessagePassesFilter(WM_TIMER, filterMin, filterMax)) deadline = NextTimerDue(q, window);
    if (MessagePassesFilter(WM_MOUSEHOVER, filterMin, filterMax)) deadline = Earliest(deadline, NextHoverDue());
    WaitForChange(q, Earliest(deadline, NextHeldInputDue(q)));
  }
}

BOOL WaitMessage() {
  MessageQueue& q = CurrentQueue();
  uint64_t deadline = Earliest(Earliest(NextTimerDue(q, nullptr, q.lastLookTime), NextHoverDue()), NextHeldInputDue(q));
  WaitForChange(q, deadline);
  // Marks what ended this wait as seen, so the next WaitMessage waits for something newer.
  MarkLooked(q);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
  // Waiting on handles is not supported: any count but zero fails, and the handle array, wait-all
  // and wake-mask arguments are ignored.
  if (count != 0) return WAIT_FAILED;
  MessageQueue& q = CurrentQueue();
  uint64_t start = CurrentClock().Now();
  uint64_t limit = milliseconds == INFINITE ? UINT64_MAX : start + milliseconds;
  uint64_t deadline =
      Earliest(Earliest(Earliest(NextTimerDue(q, nullptr, q.lastLookTime), NextHoverDue()), NextHeldInputDue(q)), limit);
  uint64_t before;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    before = q.wakeCount;
    // Unseen arrivals end the call at once and are not marked as seen here, so it keeps returning
    // at once until the thread peeks.
    if (q.wakeCount != q.seenWakeCount || q.HasUnroutedInput() || !q.sent.empty()) return WAIT_OBJECT_0;
  }
  WaitForChange(q, deadline);
  std::lock_guard<std::mutex> lock(q.mutex);
  bool woke = q.wakeCount != before || q.HasUnroutedInput() || !q.sent.empty();
  // Other deadlines can end the wait too: with a limit of 5200 and a timer due at 5100, it ends at
  // 5100 without a wake and still returns WAIT_OBJECT_0.
  if (!woke && CurrentClock().Now() >= limit) return WAIT_TIMEOUT;
  return WAIT_OBJECT_0;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  uint32_t character = CharacterOfKeyMessage(*msg);
  // TRUE means that it was a key press, not that a character was posted.
  if (character == 0) return TRUE;
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  MessageQueue& q = CurrentQueue();
  // UTF-8 plays the multi-byte code page: a character above 0x7F arrives as its bytes.
  char bytes[4];
  int count = 0;
  if (character < 0x80) {
    bytes[count++] = static_cast<char>(character);
  } else if (character < 0x800) {
    bytes[count++] = static_cast<char>(0xC0 | (character >> 6));
    bytes[count++] = static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // For example U+20AC gives 0xE2, 0x82, 0xAC: the top four bits, then two groups of six.
    bytes[count++] = static_cast<char>(0xE0 | (character >> 12));
    bytes[count++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (character & 0x3F));
  } else {
    bytes[count++] = static_cast<char>(0xF0 | (character >> 18));
    bytes[count++] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (character & 0x3F));
  }
  for (int i = 0; i < count; ++i) {
    MSG typed = *msg;
    typed.message = charMessage;
    // Without the cast to BYTE, a negative char such as 0xC3 would be sign-extended in wParam.
    typed.wParam = static_cast<BYTE>(bytes[i]);
    PostToQueue(q, typed);
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The window may have been destroyed since the timer message was retrieved; timers without a
    // window go straight to their callback.
    if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  Window* w = WindowFromHandle(msg->hwnd);
  // A window of another thread is never called from here; its message is dropped with 0.
  if (!w || !WindowOfCurrentThread(w)) return 0;
  return CallProcedure(w, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
  const MessageQueue& q = CurrentQueue();
  // X is in the low word and Y in the high one, cut to 16 bits; -5 becomes 0xFFFB, so callers must
  // read the halves as signed.
  return MAKELONG(static_cast<WORD>(q.lastMessagePoint.X), static_cast<WORD>(q.lastMessagePoint.Y));
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().lastMessageTime); }

BOOL InSendMessage() { return CurrentQueue().crossThreadSendDepth > 0; }

DWORD GetQueueStatus(UINT flags) {
  MessageQueue& q = CurrentQueue();
  UINT present = 0;
  if (q.HasWaitingInput()) present |= QS_INPUT;
  if (NextTimerDue(q, nullptr) <= CurrentClock().Now()) present |= QS_TIMER;
  if (q.windowsToPaint > 0) present |= QS_PAINT;
  std::lock_guard<std::mutex> lock(q.mutex);
  if (!q.posted.empty() || q.quitPosted) present |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q.sent.empty()) present |= QS_SENDMESSAGE;
  // The low word holds changes since they were last asked for, and only the bits asked for are
  // cleared. The high word holds what is waiting now and stays set until it is taken.
  UINT changed = q.changedBits & flags;
  q.changedBits &= ~flags;
  return MAKELONG(static_cast<WORD>(changed), static_cast<WORD>(present & flags));
}

BOOL GetInputState() { return CurrentQueue().HasWaitingInput(); }

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!procedure) return 0;
  Window* w = WindowFromHandle(window);
  // The procedure may destroy its own window while it runs, hence the guard. A handle that names
  // no window is still passed to the procedure.
  WindowGuard guard(w);
  return procedure(window, message, wParam, lParam);
}

DWORD GetCurrentThreadId() {
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  Window* w = WindowFromHandle(window);
  if (!w) return 0;
  // A known window is taken to belong to this process. For an unknown handle the result is 0 and
  // *processId is left as it was.
  if (processId) *processId = GetCurrentProcessId();
  return w->threadId;
}
