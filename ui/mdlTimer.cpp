#include "ui/mdlTimer.h"

#include "rt/MessagePump.h"

namespace mdlTimer {

forms::Form* GetFormByHWND(HWND hWnd) {
  for (forms::Form* form : forms::LoadedForms())
    if (form->hWnd() == hWnd) return form;
  return nullptr;
}

UINT_PTR PlatformTimerId(int16_t TimerId) { return static_cast<uint16_t>(TimerId); }

int32_t TimerIdOf(UINT_PTR idEvent) { return static_cast<int16_t>(static_cast<uint16_t>(idEvent)); }

void CALLBACK TimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime) {
  rt::DoEvents();
  // Looked up after the pending events: one of them may have unloaded the form.
  if (auto* owner = dynamic_cast<TimerOwner*>(GetFormByHWND(hWnd))) {
    int32_t id = TimerIdOf(idEvent);
    owner->OnTimer(id);
  }
}

}  // namespace mdlTimer
