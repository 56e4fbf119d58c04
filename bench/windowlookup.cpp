// Finding the object of a window, the look-up every message to a window of
// the forms layer makes, three ways over 200 windows of this process:
//  * a table of the process (a hash map behind a critical section, as the
//    forms layer kept until it moved to the window's user data);
//  * the window's user data (GetWindowLongPtrA(GWLP_USERDATA));
//  * a window property (GetPropA).
// Beside them, as the anchor, one SendMessageA to the same window (what each
// message costs at least). Prints the time per look-up of each and the
// ratios to the user data.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <vector>
#include "Timing.h"

namespace {

constexpr int kRounds = 5;
constexpr int kWindows = 200;
constexpr int kPasses = 500;  // look-ups per window and round

// The median nanoseconds of one look-up in a round of run.
template <typename F>
double MedianNs(F&& run) {
  return bench::MedianMs(kRounds, [&](int) { run(); }) * 1e6 / (static_cast<double>(kWindows) * kPasses);
}

class LockedTable {
 public:
  LockedTable() { ::InitializeCriticalSection(&lock_); }
  ~LockedTable() { ::DeleteCriticalSection(&lock_); }
  void Set(HWND hwnd, void* object) {
    ::EnterCriticalSection(&lock_);
    objects_[hwnd] = object;
    ::LeaveCriticalSection(&lock_);
  }
  void* Find(HWND hwnd) {
    ::EnterCriticalSection(&lock_);
    auto it = objects_.find(hwnd);
    void* object = it == objects_.end() ? nullptr : it->second;
    ::LeaveCriticalSection(&lock_);
    return object;
  }

 private:
  CRITICAL_SECTION lock_;
  std::unordered_map<HWND, void*> objects_;
};

}  // namespace

int main() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavBench.Lookup";
  ::RegisterClassExA(&wc);
  std::vector<HWND> windows;
  std::vector<int> objects(kWindows);
  LockedTable table;
  for (int i = 0; i < kWindows; ++i) {
    HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!hwnd) {
      std::printf("window %d not made\n", i);
      return 1;
    }
    windows.push_back(hwnd);
    table.Set(hwnd, &objects[i]);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&objects[i]));
    ::SetPropA(hwnd, "TavBench.Object", &objects[i]);
  }
  volatile uintptr_t sink = 0;
  const double tableNs = MedianNs([&] {
    for (int pass = 0; pass < kPasses; ++pass)
      for (HWND hwnd : windows) sink = sink + reinterpret_cast<uintptr_t>(table.Find(hwnd));
  });
  const double userDataNs = MedianNs([&] {
    for (int pass = 0; pass < kPasses; ++pass)
      for (HWND hwnd : windows) sink = sink + static_cast<uintptr_t>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  });
  const double propertyNs = MedianNs([&] {
    for (int pass = 0; pass < kPasses; ++pass)
      for (HWND hwnd : windows) sink = sink + reinterpret_cast<uintptr_t>(::GetPropA(hwnd, "TavBench.Object"));
  });
  const double messageNs = MedianNs([&] {
    for (int pass = 0; pass < kPasses; ++pass)
      for (HWND hwnd : windows) sink = sink + static_cast<uintptr_t>(::SendMessageA(hwnd, WM_NULL, 0, 0));
  });
  std::printf("look-up per window, median of %d rounds of %d look-ups:\n", kRounds, kWindows * kPasses);
  std::printf("  table (map + critical section)  %8.1f ns  %6.2f x user data\n", tableNs, tableNs / userDataNs);
  std::printf("  GWLP_USERDATA                   %8.1f ns  %6.2f x\n", userDataNs, 1.0);
  std::printf("  window property (GetPropA)      %8.1f ns  %6.2f x user data\n", propertyNs,
              propertyNs / userDataNs);
  std::printf("  anchor: SendMessageA(WM_NULL)   %8.1f ns  %6.2f x user data\n", messageNs,
              messageNs / userDataNs);
  for (HWND hwnd : windows) {
    ::RemovePropA(hwnd, "TavBench.Object");
    ::DestroyWindow(hwnd);
  }
  return 0;
}
