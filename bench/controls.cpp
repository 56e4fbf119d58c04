// Ticking every item of a list view and every node of a tree, and finding
// top-level windows.
//  * CheckAllListViewItems and CheckAllTreeNodes on 1 000 and 10 000 items:
//    the time per item of each size and the ratio of the two (linear when
//    flat), beside the anchors: bare loops that send the same state message
//    per item (LVM_SETITEMSTATE, TVM_SETITEM) and run the pending messages
//    after each. The form is loaded but not shown: on a shown one every item
//    waits for a repaint of the control under Xvfb (some 12 ms each), which
//    measures Wine's drawing.
//  * FindWindows over a few hundred top-level windows of this process, by
//    caption and by class: the time per window beside the anchors, bare
//    EnumWindows loops that read every window's text (GetWindowTextA) or
//    class name (GetClassNameA).
//  An argument "windows" runs the window search alone.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/ListView.h"
#include "forms/TreeView.h"
#include "lib/mdlAPIUtils.h"
#include "rt/Text.h"
#include "ui/mdlCommonUtilsUI.h"
#include "Timing.h"

namespace {

constexpr int kRounds = 5;


void PumpPending() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

class BenchForm : public forms::Form {
 public:
  BenchForm() : Form("BenchForm", {0, 0, 9000, 6000}) {
    lvw.SetCheckboxes(true);
    lvw.AddColumn(L"", L"Имя", 2000);
    tvw.SetCheckboxes(true);
  }
  forms::ListView lvw{*this, "lvw", {0, 0, 4400, 5000}};
  forms::TreeView tvw{*this, "tvw", {4500, 0, 4400, 5000}};
};

void Fill(BenchForm& form, int count) {
  form.lvw.ClearItems();
  form.tvw.ClearNodes();
  forms::Node* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    form.lvw.AddItem(L"", L"Элемент " + std::to_wstring(i));
    // Branches of ten nodes under top-level nodes.
    if (i % 10 == 0)
      parent = form.tvw.AddNode(nullptr, L"", L"Ветвь " + std::to_wstring(i));
    else
      form.tvw.AddNode(parent, L"", L"Узел " + std::to_wstring(i));
  }
}

void Ticks() {
  BenchForm form;
  form.Load();
  PumpPending();
  std::printf("%-28s %8s %12s %12s %10s\n", "ticking all items", "items", "median ms", "us/item", "vs bare");
  double perItem[2][4] = {};
  const int sizes[] = {1000, 10000};
  for (int s = 0; s < 2; ++s) {
    Fill(form, sizes[s]);
    const int n = sizes[s];
    double bare = bench::MedianMs(kRounds, [&](int round) {
      const UINT state = INDEXTOSTATEIMAGEMASK(round % 2 ? 1 : 2);
      for (int i = 0; i < n; ++i) {
        LVITEMA lvi{};
        lvi.state = state;
        lvi.stateMask = LVIS_STATEIMAGEMASK;
        ::SendMessageA(form.lvw.hWnd(), LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&lvi));
        PumpPending();
      }
    });
    mdlCommonUtilsUI::CheckAllListViewItems(form.lvw, false);
    double list = bench::MedianMs(kRounds, [&](int round) { mdlCommonUtilsUI::CheckAllListViewItems(form.lvw, round % 2 == 0); });
    double bareTree = bench::MedianMs(kRounds, [&](int round) {
      TVITEMA tvi{};
      tvi.mask = TVIF_STATE;
      tvi.stateMask = TVIS_STATEIMAGEMASK;
      tvi.state = INDEXTOSTATEIMAGEMASK(round % 2 ? 1 : 2);
      for (int i = 1; i <= n; ++i) {
        tvi.hItem = form.tvw.NodeAt(i)->Handle();
        ::SendMessageA(form.tvw.hWnd(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
        PumpPending();
      }
    });
    mdlCommonUtilsUI::CheckAllTreeNodes(form.tvw, false);
    double tree = bench::MedianMs(kRounds, [&](int round) { mdlCommonUtilsUI::CheckAllTreeNodes(form.tvw, round % 2 == 0); });
    perItem[s][0] = bare * 1000 / n;
    perItem[s][1] = list * 1000 / n;
    perItem[s][2] = tree * 1000 / n;
    perItem[s][3] = bareTree * 1000 / n;
    std::printf("%-28s %8d %12.1f %12.2f %10s\n", "bare state message + pump", n, bare, perItem[s][0], "1.00");
    std::printf("%-28s %8d %12.1f %12.2f %10.2f\n", "CheckAllListViewItems", n, list, perItem[s][1], list / bare);
    std::printf("%-28s %8d %12.1f %12.2f %10s\n", "bare tree message + pump", n, bareTree, perItem[s][3], "1.00");
    std::printf("%-28s %8d %12.1f %12.2f %10.2f\n", "CheckAllTreeNodes", n, tree, perItem[s][2], tree / bareTree);
  }
  std::printf("time per item, 10 000 / 1 000: bare list %.2f, list view %.2f, bare tree %.2f, tree %.2f "
              "(linear: within 1.5)\n",
              perItem[1][0] / perItem[0][0], perItem[1][1] / perItem[0][1], perItem[1][3] / perItem[0][3],
              perItem[1][2] / perItem[0][2]);
  form.Unload();
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Windows() {
  constexpr int kWindows = 300;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PlainProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavBenchTopWnd";
  ::RegisterClassA(&wc);
  std::vector<HWND> windows;
  for (int i = 0; i < kWindows; ++i) {
    std::string caption = rt::ToAnsi(L"Окно " + std::to_wstring(i));
    windows.push_back(::CreateWindowExA(0, wc.lpszClassName, caption.c_str(), WS_OVERLAPPED, 0, 0, 100, 100,
                                        nullptr, nullptr, wc.hInstance, nullptr));
  }
  int total = 0;
  ::EnumWindows([](HWND, LPARAM p) CALLBACK { return ++*reinterpret_cast<int*>(p), TRUE; }, reinterpret_cast<LPARAM>(&total));
  double bare = bench::MedianMs(kRounds, [](int) {
    ::EnumWindows(
        [](HWND hwnd, LPARAM) CALLBACK {
          char text[513];
          ::GetWindowTextA(hwnd, text, sizeof text);
          return TRUE;
        },
        0);
  });
  std::vector<HWND> found;
  double byCaption = bench::MedianMs(kRounds, [&](int) { mdlAPIUtils::FindWindows(L"окно 1", L"", 1, found); });
  const size_t captionMatches = found.size();
  double bareClass = bench::MedianMs(kRounds, [](int) {
    ::EnumWindows(
        [](HWND hwnd, LPARAM) CALLBACK {
          char name[256];
          ::GetClassNameA(hwnd, name, sizeof name);
          return TRUE;
        },
        0);
  });
  double find = bench::MedianMs(kRounds, [&](int) { mdlAPIUtils::FindWindows(L"", L"TavBenchTopWnd", 0, found); });
  std::printf("\n%-36s %8s %12s %12s %10s\n", "finding windows", "windows", "median ms", "us/window", "vs bare");
  std::printf("%-36s %8d %12.2f %12.2f %10s\n", "EnumWindows + GetWindowTextA", total, bare, bare * 1000 / total, "1.00");
  std::printf("%-36s %8d %12.2f %12.2f %10.2f (goal below 1.3; %zu matches)\n", "FindWindows by caption, mode 1",
              total, byCaption, byCaption * 1000 / total, byCaption / bare, captionMatches);
  std::printf("%-36s %8d %12.2f %12.2f %10s\n", "EnumWindows + GetClassNameA", total, bareClass,
              bareClass * 1000 / total, "1.00");
  std::printf("%-36s %8d %12.2f %12.2f %10.2f (%zu matches)\n", "FindWindows by class", total, find,
              find * 1000 / total, find / bareClass, found.size());
  for (HWND hwnd : windows) ::DestroyWindow(hwnd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "windows") Ticks();
  Windows();
  return 0;
}
