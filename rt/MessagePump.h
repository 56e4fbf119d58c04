// The thread's message pump: the one dispatch of a message taken off the
// queue, DoEvents, and the library's one blocking wait.
#pragma once

#include <windows.h>

namespace rt {

// A filter that sees every message of the thread's loops before it is
// dispatched (the forms layer's keyboard handling: Tab, Enter, Esc, access
// keys); true when it has handled the message. It is a hook (rt/Hook.h):
// MessageFilterHook() is its slot, which the forms layer fills.
using MessageFilter = bool (*)(MSG& msg);
MessageFilter& MessageFilterHook();
// Hands one message of a loop on: to the filter, else translated and
// dispatched. DoEvents and every modal loop of the library use it, so that a
// message meets the same handling wherever it is taken off the queue.
void DispatchThreadMessage(MSG& msg);
// Runs the window messages waiting for this thread, then returns. A WM_QUIT
// is not dispatched: it ends the run and is posted again, with its code, for
// the program's own loop; true then.
bool DoEvents();
// The one blocking wait of the library: until the object is signalled or
// timeoutMs has passed (INFINITE: no limit; a null object: only the time).
// Meanwhile the messages that other threads and processes send to this
// thread's windows are answered, so that a program that sends to every
// top-level window (a broadcast of WM_SETTINGCHANGE) is never blocked by the
// waiting thread; with runEvents the thread's other messages run as they
// arrive (DoEvents), without it nothing else of the interface runs. A WM_QUIT
// stays for the program's loop. The result is WaitForSingleObject's:
// WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitAnsweringMessages(HANDLE object, DWORD timeoutMs, bool runEvents);

}  // namespace rt
