// The options dialog on a real screen, answered from the test's own thread
// by keys and mouse: the result index and tag, disabled options,
// preselection, the cancel modes, the check box, double-click, F1, the
// layout figures, Tab order, and screenshots.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "MsgBoxDriver.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/TestSupport.h"
#include "ui/OptionsDialog.h"
#include "ui/clsOptDialogsSrv.h"
#include "ui/mdlFormLayout.h"

using formstest::Click;
using formstest::MouseClick;
using formstest::Tpp;
using msgboxtest::Child;
using msgboxtest::ClientRectOf;
using msgboxtest::WindowText;

namespace {

// One GetOptionFromOptionsDialog call: three options with tags, else the
// defaults of the call record.
struct Call : OptionsDialogCall {
  // Three tab-separated captions with tags A, B and C, so index 0, 1 and 2 stand for A, B and C;
  // every field not set here keeps what OptionsDialogCall gives it.
  Call() {
    iOptionCount = 3;
    sOptionCaptions = L"Первый\tВторой\tТретий";
    sOptionTags = L"A\tB\tC";
  }
  bool positional = false;  // through the fifteen-parameter form

  // Shows the dialog; vNoDlgInFuture takes the answer's check box state.
  rt::Variant Show(OptionsDialog& dlg) {
    // The fifteen-parameter form takes the check box state through a pointer: a local bool carries
    // the optional's value in and back out, and nullptr is passed when the optional is empty.
    if (positional) {
      bool state = vNoDlgInFuture.value_or(false);
      rt::Variant result = dlg.GetOptionFromOptionsDialog(
          bReturnTag, iOptionCount, sOptionCaptions, sDialogCaption, sFrameCaption, iCancelMode,
          sOptionTags, bInitByTag, vInitVar, sProlog, vNoDlgInFuture ? &state : nullptr,
          sNoDlgInFutureCaption, sEpilog, sDisabledOptions, lHelpContextId);
      // The state is written back only when the box was asked for, so an empty optional stays
      // empty after the call.
      if (vNoDlgInFuture) vNoDlgInFuture = state;
      return result;
    }
    // The record form returns the result and the box state together; the box state is copied over
    // vNoDlgInFuture in every case.
    const OptionsDialogAnswer answer = dlg.GetOptionFromOptionsDialog(*this);
    vNoDlgInFuture = answer.NoDlgInFuture;
    return answer.Result;
  }
};

// A script of steps run by a thread timer while the dialog is shown; each
// step gets the dialog and returns true when done.
// A script of steps run while the dialog is shown, each given the dialog.
class Script : public tavtest::TimerScript<Script> {
 public:
  // The first step of every script waits until the dialog is visible and is the thread's active
  // window, so later steps never act on a dialog that is still being shown. Keys posted through
  // Key reach the window that has the focus.
  explicit Script(OptionsDialog& dlg) : dlg_(dlg) {
    Until([&dlg] { return dlg.Visible() && ::GetActiveWindow() == dlg.hWnd(); });
  }
  using TimerScript::Until;
  // Adapts a step that takes the dialog to the base class's step without parameters. It captures
  // this, so the Script must outlive its run.
  Script& Until(std::function<bool(OptionsDialog&)> step) {
    return Until([this, step] { return step(dlg_); });
  }
  // A step that runs its action once and at once reports itself done, so the script moves straight
  // on to the next step.
  Script& Do(std::function<void(OptionsDialog&)> action) {
    return Until([this, action] {
      action(dlg_);
      return true;
    });
  }
  // Shows the dialog through call with the script running; a dialog still
  // up when the script times out is closed by OK.
  rt::Variant Run(Call& call) {
    // RunScript gets three functions: the one that shows the dialog, the check of whether it is
    // still loaded, and the one that closes it. The closing click is posted, not sent, so the
    // dialog takes it from its queue like any other posted input.
    return RunScript([&] { return call.Show(dlg_); }, [this] { return dlg_.IsLoaded(); },
                     [this] {
                       if (dlg_.IsLoaded()) ::PostMessageA(dlg_.cmdOK.hWnd(), BM_CLICK, 0, 0);
                     });
  }

 private:
  // Not owned: the dialog must outlive the script that drives it.
  OptionsDialog& dlg_;
};

// Input as a user's keys and mouse produce it: posted to the focus or the window.
void Key(UINT vk) {
  // The focus is read once, so the key down and the key up both go to the window focused now, even
  // if the key down moves the focus. An lParam of 1 is a repeat count of one; 0xC0000001 adds the
  // previous-state and transition bits that mark a release.
  HWND focus = ::GetFocus();
  ::PostMessageA(focus, WM_KEYDOWN, vk, 1);
  ::PostMessageA(focus, WM_KEYUP, vk, 0xC0000001);
}
// Click gives the first press and release; the double-click message and its closing release follow
// it at client point (4, 4).
void DoubleClick(HWND hwnd) {
  Click(hwnd);
  ::PostMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
  ::PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}
// The same system command that the title bar's close box and the window menu's Close produce.
void CloseBox(HWND hwnd) { ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

// The checked states of the option buttons, "1" checked, "0" not, "-" disabled.
std::string States(OptionsDialog& dlg) {
  // One character per button in Option1's order, with disabled checked first, so a disabled button
  // reads '-' even when checked. For example, "1-0" means the first is checked, the second
  // disabled and the third unchecked.
  std::string s;
  dlg.Option1.ForEach([&s](forms::OptionButton& o) {
    s += !::IsWindowEnabled(o.hWnd()) ? '-' : o.Value() ? '1' : '0';
  });
  return s;
}

// inner lies wholly inside outer, both in screen pixels.
bool Inside(const RECT& inner, const RECT& outer) {
  // Edges may touch: two equal rectangles count as one inside the other.
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
// The whole window rectangle, frame included, in screen pixels; it stays all zero if GetWindowRect
// fails.
RECT ScreenRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

// Every character of the window's text is shown: each of its lines fits
// the client width (less lIndent pixels for a button's glyph), all of its
// lines fit the client height, and without its line breaks and blanks it
// is the text given.
void ExpectTextShown(HWND hwnd, const std::wstring& given, int lIndent) {
  const std::wstring text = WindowText(hwnd);
  // Only the first 40 characters go into the trace, which is enough to tell the controls apart in
  // a failure.
  SCOPED_TRACE(tavtest::Utf8(text.substr(0, 40)));
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // WM_GETFONT returns null for a control that draws in the system font; the forms' default font
  // is measured instead.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, font ? font : forms::DefaultFont());
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  int lines = 0;
  size_t start = 0;
  // Splits on CRLF. start skips the two break characters, and the loop runs while start <= size,
  // so a trailing break adds an empty line. Example: "ab\r\ncd" (6 characters) gives "ab", then
  // start 4 and "cd", then start 8 and the loop stops: two lines. "ab\r\n" gives "ab" and an empty
  // line: also two.
  for (size_t end; start <= text.size(); start = end + 2) {
    end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    // The line is measured with the ANSI text functions, so it is converted first; its extent is
    // taken in the font selected above.
    const std::string line = rt::ToAnsi(text.substr(start, end - start));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
    // Each line must fit the client width less the glyph indent; lines counts the line numbers for
    // the message.
    EXPECT_LE(size.cx, client.right - lIndent) << "line " << lines;
    ++lines;
  }
  // The text block's height is the line count times the font's tmHeight, with no external leading
  // added.
  EXPECT_LE(lines * tm.tmHeight, client.bottom) << lines << " lines";
  if (lIndent > 0) {
    // The button's own measure: the height its text takes at its width.
    SIZE ideal{client.right, 0};
    // BCM_GETIDEALSIZE, given the client width in cx, reports the height the button needs at that
    // width. It returns FALSE where the control does not support it, and then nothing is checked.
    // The check lets this height run up to two pixels past the client height.
    if (::SendMessageA(hwnd, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
      EXPECT_LE(ideal.cy, client.bottom + 2) << "the button wraps the text itself";
    }
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  // Spaces, CR and LF are dropped from both sides, so text broken onto lines, or with blanks
  // turned into breaks, still equals the text given. Any other character must match, so a text
  // that is cut or shortened fails.
  auto bare = [](std::wstring t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](wchar_t c) { return c == L' ' || c == L'\r' || c == L'\n'; }),
            t.end());
    return t;
  };
  EXPECT_EQ(bare(text), bare(given));
}

// The glyph of an option button or a check box, pixels.
int Glyph() { return ::GetSystemMetrics(SM_CXMENUCHECK) + 6; }

// Reads a result as a 16-bit index; only used on calls that return an index, not a tag.
int16_t Index(const rt::Variant& v) { return v.As<int16_t>(); }

// The dialog of the screenshots: four options in a captioned frame, a
// prolog, Отмена and the check box.
Call DocumentChanged() {
  // The screenshot dialog and the larger-font child both start from this call.
  Call call;
  call.iOptionCount = 4;
  call.sOptionCaptions = L"Сохранить поверх\tОтказаться от изменений\tСохранить под другим именем\tОбъединить";
  call.sFrameCaption = L"Ваши изменения";
  call.sProlog = L"Документ изменён другим пользователем после того, как вы его открыли. Что "
                 L"сделать с вашими изменениями?";
  // A nonzero cancel mode shows Отмена; with -1, cancelling returns -1, as the cancel-mode cases
  // show.
  call.iCancelMode = -1;
  // false, not empty: the check box is asked for and starts unticked.
  call.vNoDlgInFuture = false;
  return call;
}

// Shows a dialog for the call that setup makes, runs check on the dialog
// shown, and answers with Enter.
void ShowAndCheck(const std::function<void(Call&)>& setup, const std::function<void(OptionsDialog&, const Call&)>& check) {
  // The check runs in the first step after the dialog is up and active. The Enter that follows is
  // posted, so the check sees the dialog before it closes; Run's result is dropped.
  OptionsDialog dlg;
  Call call;
  setup(call);
  Script script(dlg);
  script.Do([&](OptionsDialog& d) {
    check(d, call);
    Key(VK_RETURN);
  });
  script.Run(call);
}
// Reads a result as a string; only used on calls made with bReturnTag.
std::wstring Tag(const rt::Variant& v) { return v.As<std::wstring>(); }

}  // namespace

TEST(OptionsDialog, AnswersByKeysAndMouse) {
  // Each case runs both as an index call and as a tag call; startStates is compared before the
  // answer is given.
  struct Case {
    const char* name;
    std::function<void(Call&)> setup;
    std::function<void(OptionsDialog&)> answer;
    int16_t index;
    const wchar_t* tag;
    const char* startStates;
    // Set for the mouse cases, which need an OK after the click; the others end the dialog by
    // themselves.
    bool thenOK = false;
  };
  const Case cases[] = {
      {"OK takes the first option", [](Call&) {}, [](OptionsDialog& d) { Click(d.cmdOK.hWnd()); }, 0,
       L"A", "100"},
      {"Enter takes the preselected index", [](Call& c) { c.vInitVar = rt::Variant(int16_t{2}); },
       [](OptionsDialog&) { Key(VK_RETURN); }, 2, L"C", "001"},
      {"a click on an option, then OK", [](Call&) {},
       [](OptionsDialog& d) {
         // A mouse click on the second option; the OK that the case's thenOK adds takes it.
         MouseClick(d.Option1(1).hWnd());
       },
       1, L"B", "100", true},
      {"the arrow skips the disabled option", [](Call& c) { c.sDisabledOptions = L"1"; },
       [](OptionsDialog&) {
         // Down from the checked first option passes the disabled second, so the third is checked
         // and Enter returns 2.
         Key(VK_DOWN);
         Key(VK_RETURN);
       },
       2, L"C", "1-0"},
      {"up from the first wraps to the last", [](Call&) {},
       [](OptionsDialog&) {
         // Up from the first option wraps round to the last, index 2.
         Key(VK_UP);
         Key(VK_RETURN);
       },
       2, L"C", "100"},
      {"a disabled option cannot be clicked", [](Call& c) { c.sDisabledOptions = L"2"; },
       [](OptionsDialog& d) {
         // The click on the disabled third button changes nothing, so the OK that follows takes
         // the first option, still checked.
         MouseClick(d.Option1(2).hWnd());
       },
       0, L"A", "10-", true},
      {"preselection by tag ignores case",
       [](Call& c) {
         c.bInitByTag = true;
         // Lower-case "b" matches the tag "B", so the second option is checked at the start.
         c.vInitVar = rt::Variant(L"b");
       },
       [](OptionsDialog&) { Key(VK_RETURN); }, 1, L"B", "010"},
      {"preselection of a disabled option falls back", [](Call& c) {
         c.vInitVar = rt::Variant(int16_t{1});
         // Index 1 is asked for, but options 0 and 1 are both disabled; the start states show the
         // only enabled option, 2, checked instead.
         c.sDisabledOptions = L"0,1";
       },
       [](OptionsDialog&) { Key(VK_RETURN); }, 2, L"C", "--1"},
      {"a double-click chooses and closes", [](Call&) {},
       [](OptionsDialog& d) { DoubleClick(d.Option1(2).hWnd()); }, 2, L"C", "100"},
  };
  for (const Case& c : cases) {
    // Both modes expect the same choice: the index in one and its tag in the other, and
    // SelectedTag in both.
    for (bool tag : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (tag ? " (tag)" : " (index)"));
      OptionsDialog dlg;
      Call call;
      // Set before setup, so a case's setup could still change it.
      call.bReturnTag = tag;
      c.setup(call);
      Script script(dlg);
      script.Do([&](OptionsDialog& d) {
        // The states are read in the step that answers, before any key or click has been taken.
        EXPECT_EQ(States(d), c.startStates);
        c.answer(d);
      });
      // A mouse click is input, taken after posted messages: OK once it is in.
      if (c.thenOK)
        script.Wait(150).Do([](OptionsDialog& d) { ::PostMessageA(d.cmdOK.hWnd(), BM_CLICK, 0, 0); });
      // Run returns once the dialog has closed, whether the answer or the script's time-out closed
      // it.
      rt::Variant result = script.Run(call);
      if (tag)
        EXPECT_EQ(Tag(result), c.tag);
      else
        EXPECT_EQ(Index(result), c.index);
      // SelectedTag on the form object keeps the chosen tag after the dialog has closed, in both
      // modes.
      EXPECT_EQ(dlg.SelectedTag(), c.tag);
      // Every case here ends in a choice, so each is accepted.
      EXPECT_TRUE(dlg.Srv().bAccepted);
    }
  }
}

TEST(OptionsDialog, CancelModesWithEscCancelAndCloseBox) {
  struct Case {
    // A nonzero mode shows Отмена and is the result when the dialog is cancelled: -1 gives -1 and
    // 5 gives 5. With mode 0, Esc, the close box and Alt+F4 take the checked option instead.
    int16_t mode;
    const char* how;
    int16_t index;
    const wchar_t* tag;
    // The last two cases repeat a case of each kind through Call::Show's positional branch.
    bool positional = false;  // through the fifteen-parameter form
  };
  // With no Cancel button, Esc and the close box take the checked option.
  const Case cases[] = {
      {-1, "esc", -1, L""},     {-1, "close", -1, L""}, {-1, "cancel", -1, L""},
      {5, "esc", 5, L""},       {5, "altf4", 5, L""},   {0, "esc", 1, L"B"},
      {0, "close", 1, L"B"},    {0, "altf4", 1, L"B"},
      {-1, "cancel", -1, L"", true}, {0, "esc", 1, L"B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.how + (c.positional ? " positional" : ""));
    OptionsDialog dlg;
    Call call;
    call.positional = c.positional;
    call.iCancelMode = c.mode;
    // Option 1 is preselected, so mode 0's "checked option" answer (1, B) is told apart from the
    // first option.
    call.vInitVar = rt::Variant(int16_t{1});
    // The box is asked for, so the test can see whether its tick comes back.
    call.vNoDlgInFuture = false;
    Script script(dlg);
    script.Do([&](OptionsDialog& d) {
      // Cancel is visible exactly when the mode is nonzero.
      EXPECT_EQ(::IsWindowVisible(d.cmdCancel.hWnd()) != FALSE, c.mode != 0);
      // The box is ticked before the dialog is dismissed, so after Run its state shows whether the
      // tick was kept.
      d.chkNoDlgInFuture.SetValue(1);
      const std::string how = c.how;
      if (how == "esc") Key(VK_ESCAPE);
      if (how == "close") CloseBox(d.hWnd());
      if (how == "cancel") ::PostMessageA(d.cmdCancel.hWnd(), BM_CLICK, 0, 0);
      // Alt+F4 as msgboxtest produces it for the active window.
      if (how == "altf4") msgboxtest::AltF4();
    });
    // Cancelled cases read -1 or 5 with an empty tag; mode 0 cases read the checked option 1 with
    // tag B.
    EXPECT_EQ(Index(script.Run(call)), c.index);
    EXPECT_EQ(dlg.SelectedTag(), c.tag);
    // The ticked box comes back only with an accepted choice.
    EXPECT_EQ(*call.vNoDlgInFuture, c.mode == 0);
  }
}

TEST(OptionsDialog, CheckBoxShownOnlyWhenAskedAndItsCaption) {
  for (bool initial : {false, true}) {
    SCOPED_TRACE(initial);
    OptionsDialog dlg;
    Call call;
    // An optional holding false or true asks for the box and sets its starting tick.
    call.vNoDlgInFuture = initial;
    Script script(dlg);
    script.Do([&](OptionsDialog& d) {
      // Found by the caption shown when sNoDlgInFutureCaption is left as Call sets it.
      HWND box = Child(d.hWnd(), L"Не предлагать выбор в дальнейшем");
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(::IsWindowVisible(box));
      EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), initial ? BST_CHECKED : BST_UNCHECKED);
      Click(box);  // the user flips it
      ::PostMessageA(d.cmdOK.hWnd(), BM_CLICK, 0, 0);
    });
    script.Run(call);
    // OK returns the state the user set, the opposite of the initial one.
    EXPECT_EQ(*call.vNoDlgInFuture, !initial);
  }
  OptionsDialog dlg;
  Call call;
  call.vNoDlgInFuture = false;
  // A caption given by the caller replaces the default one on the box.
  call.sNoDlgInFutureCaption = L"Больше не спрашивать";
  Script script(dlg);
  script.Do([&](OptionsDialog& d) {
    EXPECT_NE(Child(d.hWnd(), L"Больше не спрашивать"), nullptr);
    Key(VK_RETURN);
  });
  script.Run(call);
  // A Call with no check box request, shown on the same form object: the box shown by the last
  // call must be hidden again.
  Call without;
  Script plain(dlg);
  plain.Do([&](OptionsDialog& d) {
    EXPECT_FALSE(::IsWindowVisible(d.chkNoDlgInFuture.hWnd()));
    Key(VK_RETURN);
  });
  plain.Run(without);
}

TEST(OptionsDialog, CaptionsTagsAndDisabledListsAsTheCallerWrites) {
  OptionsDialog dlg;
  // Three options with two captions and one tag, to see how the short lists are filled.
  Call call;
  call.sOptionCaptions = L"A\tB";
  call.sOptionTags = L"t0";
  call.sDisabledOptions = L"1, 2";  // a space: only 1 is disabled
  call.vInitVar = rt::Variant(int16_t{2});
  Script script(dlg);
  script.Do([](OptionsDialog& d) {
    // The count of buttons follows iOptionCount, not the count of captions.
    EXPECT_EQ(d.Option1.Count(), 3);
    EXPECT_EQ(d.Option1(0).Caption(), L"A");
    EXPECT_EQ(d.Option1(1).Caption(), L"B");
    // The option with no caption of its own repeats the last caption given, "B".
    EXPECT_EQ(d.Option1(2).Caption(), L"B");
    EXPECT_EQ(States(d), "0-1");
    // Likewise every option without a tag gets the last tag given, "t0".
    EXPECT_EQ(d.Srv().cTags, (std::vector<std::wstring>{L"t0", L"t0", L"t0"}));
    Key(VK_RETURN);
  });
  // Index 2 was preselected and is enabled, so Enter returns it.
  EXPECT_EQ(Index(script.Run(call)), 2);
  // The disabled list can still be read from the service after the dialog has closed.
  EXPECT_FALSE(dlg.Srv().OptionEnabled(1));
  EXPECT_TRUE(dlg.Srv().OptionEnabled(2));
}

TEST(OptionsDialog, NothingEnabledGivesMinusOneOrTheTagPassed) {
  struct Case {
    bool returnTag, initByTag;
    const wchar_t* tag;
  };
  // The three flag combinations: index, tag mode with a tag to preselect by, and tag mode without
  // one.
  const Case cases[] = {{false, false, L""}, {true, true, L"X"}, {true, false, L""}};
  // A zero and a negative count both give no option to show.
  for (int16_t count : {0, -3}) {  // no options at all: nothing to check either
    SCOPED_TRACE(count);
    OptionsDialog dlg;
    Call call;
    call.iOptionCount = count;
    Script script(dlg);
    script.Do([](OptionsDialog& d) {
      // Option1(0) exists as a control even with a count of zero, but it is hidden.
      EXPECT_FALSE(::IsWindowVisible(d.Option1(0).hWnd()));
      Key(VK_RETURN);
    });
    EXPECT_EQ(Index(script.Run(call)), -1);
  }
  for (const Case& c : cases) {
    // The trace number encodes the flags as returnTag * 2 + initByTag: 0, 3 and 2 for the three
    // cases.
    SCOPED_TRACE(c.returnTag * 2 + c.initByTag);
    OptionsDialog dlg;  // a new form object: no earlier result
    Call call;
    call.bReturnTag = c.returnTag;
    call.bInitByTag = c.initByTag;
    // "X" matches none of the tags A, B and C; with every option disabled, tag mode returns this
    // tag, and an empty one when no tag was passed.
    if (c.initByTag) call.vInitVar = rt::Variant(L"X");
    // All three options disabled, so nothing can be checked.
    call.sDisabledOptions = L"0,1,2";
    Script script(dlg);
    script.Do([](OptionsDialog& d) {
      EXPECT_EQ(States(d), "---");
      Key(VK_RETURN);
    });
    rt::Variant result = script.Run(call);
    if (c.returnTag)
      EXPECT_EQ(Tag(result), c.tag);
    else
      EXPECT_EQ(Index(result), -1);
  }
}

TEST(OptionsDialog, TheSameFormObjectStartsFromItsDesignAndKeepsItsLastChoice) {
  OptionsDialog dlg;
  Call first;
  // With a frame caption the first option sits at 300 twips, against 270 without one in the layout
  // figures.
  first.sFrameCaption = L"Рамка";
  Script one(dlg);
  one.Do([](OptionsDialog& d) {
    EXPECT_EQ(d.Option1(0).Top(), 300);
    // The third option is clicked, and OK is posted after it.
    Click(d.Option1(2).hWnd());
    ::PostMessageA(d.cmdOK.hWnd(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(Index(one.Run(first)), 2);
  Call second;  // no preselection wish: the last choice is checked again
  second.sFrameCaption = L"Рамка";
  // A second call on the same object with four options, to see that the layout is worked out again
  // from the design.
  second.iOptionCount = 4;
  second.sOptionCaptions = L"1\t2\t3\t4";
  Script two(dlg);
  two.Do([](OptionsDialog& d) {
    // The first option's top stays 300; it does not build on the last call's layout.
    EXPECT_EQ(d.Option1(0).Top(), 300);
    // "0010": the third option, the last choice, is checked again.
    EXPECT_EQ(States(d), "0010");
    Key(VK_RETURN);
  });
  EXPECT_EQ(Index(two.Run(second)), 2);
}

// All figures are in twips. The form's margin is 60, the frame's design width 5850 (right edge
// 5910), and the buttons 1170 wide.
TEST(OptionsDialog, LayoutFigures) {
  const std::wstring longProlog =
      L"Документ изменён другим пользователем после того, как вы его открыли. Выберите, что "
      L"сделать с вашими изменениями: сохранить их поверх чужих, отказаться от них или сохранить "
      L"документ под другим именем, чтобы сравнить обе версии позже.";
  struct Case {
    const char* name;
    std::function<void(Call&)> setup;
    std::function<void(OptionsDialog&)> check;
  };
  const Case cases[] = {
      {"one option",
       [](Call& c) {
         c.iOptionCount = 1;
         c.sOptionCaptions = L"Да";
       },
       [](OptionsDialog& d) {
         // With one option and no frame caption, the option sits 270 down the frame, and the frame
         // is 300 + 270 = 570 high.
         EXPECT_EQ(d.Option1(0).Top(), 270);
         EXPECT_EQ(d.Frame1.Top(), 30);
         EXPECT_EQ(d.Frame1.Height(), 300 + 270);
         EXPECT_EQ(d.Frame1.Width(), 5850);
         EXPECT_FALSE(d.pctStyle.Visible());
         // OK is right-aligned to the frame: 60 + 5850 - 1170 = 4740.
         EXPECT_EQ(d.cmdOK.Left(), 60 + 5850 - 1170);
         // OK sits 100 below the frame's bottom: 30 + 570 + 100 = 700.
         EXPECT_EQ(d.cmdOK.Top(), 30 + 570 + 100);
         EXPECT_NEAR(d.ScaleWidth(), 5910 + 60, Tpp());
         // The form's inner height is OK's top, plus 375, plus the bottom margin of 60, 1135, to
         // within one pixel in twips.
         EXPECT_NEAR(d.ScaleHeight(), 700 + 375 + 60, Tpp());
       }},
      {"five options in a captioned frame, Cancel",
       [](Call& c) {
         c.iOptionCount = 5;
         c.sOptionCaptions = L"1\t2\t3\t4\t5";
         c.sFrameCaption = L"Варианты";
         c.iCancelMode = -1;
       },
       [](OptionsDialog& d) {
         EXPECT_EQ(d.Option1(0).Top(), 300);
         // Rows step by 300: the fifth option is at 300 + 4 * 300 = 1500.
         for (int i = 1; i < 5; ++i) EXPECT_EQ(d.Option1(i).Top(), 300 + 300 * i);
         // Five rows of 300 and 300 more: 1800.
         EXPECT_EQ(d.Frame1.Height(), 5 * 300 + 300);
         EXPECT_EQ(d.cmdCancel.Left(), 5910 - 1170);
         // Cancel is at the frame's right edge, 4740, and OK is 50 to its left: 4740 - 1170 - 50 =
         // 3520.
         EXPECT_EQ(d.cmdOK.Left(), 5910 - 1170 - 1170 - 50);
         // OK is 100 below the frame's bottom: 30 + 1800 + 100 = 1930.
         EXPECT_EQ(d.cmdOK.Top(), 30 + 1800 + 100);
         EXPECT_EQ(d.cmdCancel.Top(), d.cmdOK.Top());
       }},
      {"a long prolog with the icon",
       [&](Call& c) { c.sProlog = longProlog; },
       [](OptionsDialog& d) {
         EXPECT_TRUE(d.pctStyle.Visible());
         EXPECT_EQ(d.pctStyle.Left(), 60);
         EXPECT_EQ(d.pctStyle.Top(), 120);
         // The prolog starts after the icon's 615 twips and a gap of 60: 735.
         EXPECT_EQ(d.lblProlog.Left(), 60 + 615 + 60);
         // The prolog's width runs from 735 to the frame's right edge, 5910: 5175.
         EXPECT_EQ(d.lblProlog.Width(), 5910 - 735);
         EXPECT_GT(d.lblProlog.Height(), 615);  // several lines, taller than the icon
         // The frame starts 60 below whichever is taller of the prolog and the icon; here it is
         // the prolog.
         EXPECT_EQ(d.Frame1.Top(), 120 + d.lblProlog.Height() + 60);
       }},
      {"a short prolog: the icon is the taller",
       [](Call& c) { c.sProlog = L"Что сделать?"; },
       [](OptionsDialog& d) { EXPECT_EQ(d.Frame1.Top(), 120 + 615 + 60); }},
      {"an epilog with its line, and the check box on a row of its own",
       [](Call& c) {
         c.sEpilog = L"Выбор можно изменить позже в настройках.";
         c.vNoDlgInFuture = false;
         // A Cancel button, so the check box takes a row of its own rather than standing beside
         // OK.
         c.iCancelMode = 3;
       },
       [](OptionsDialog& d) {
         const int frameBottom = d.Frame1.Top() + d.Frame1.Height();
         EXPECT_EQ(d.lblEpilog.Left(), 210);
         // The epilog starts 60 below the frame, indented to 210, and must end within 5910.
         EXPECT_EQ(d.lblEpilog.Top(), frameBottom + 60);
         EXPECT_LE(d.lblEpilog.Left() + d.lblEpilog.Width(), 5910);
         EXPECT_TRUE(d.FrameDelim.Visible());
         EXPECT_EQ(d.FrameDelim.Top(), d.lblEpilog.Top() + d.lblEpilog.Height() + 60);
         EXPECT_EQ(d.FrameDelim.Width(), 5850);
         // The check box row starts 30 + 100 below the top of the dividing line.
         EXPECT_EQ(d.chkNoDlgInFuture.Top(), d.FrameDelim.Top() + 30 + 100);
         // OK comes 195 + 100 below the check box's top.
         EXPECT_EQ(d.cmdOK.Top(), d.chkNoDlgInFuture.Top() + 195 + 100);
         // The box is as wide as its caption plus 300 for the glyph and gap.
         EXPECT_EQ(d.chkNoDlgInFuture.Width(),
                   d.TextWidth(L"Не предлагать выбор в дальнейшем") + 300);
       }},
      {"the check box beside OK",
       [](Call& c) { c.vNoDlgInFuture = true; },
       [](OptionsDialog& d) {
         const int frameBottom = d.Frame1.Top() + d.Frame1.Height();
         // Beside OK the box sits 60 lower than OK: frame bottom + 160 against + 100.
         EXPECT_EQ(d.chkNoDlgInFuture.Top(), frameBottom + 160);
         EXPECT_EQ(d.cmdOK.Top(), frameBottom + 100);
       }},
      {"a long caption widens its button, the frame and the form",
       [](Call& c) {
         // A 90-letter middle caption, wider than the frame's design width.
         c.sOptionCaptions = L"Коротко\t" + std::wstring(90, L'ж') + L"\tТри";
       },
       [](OptionsDialog& d) {
         const int needed = d.TextWidth(d.Option1(1).Caption());
         EXPECT_GT(d.Option1(1).Width(), needed);
         // The frame is the widest button plus 135 on each side.
         EXPECT_EQ(d.Frame1.Width(), 2 * 135 + d.Option1(1).Width());
         EXPECT_NEAR(d.ScaleWidth(), 60 + d.Frame1.Width() + 60, Tpp());
         EXPECT_EQ(d.cmdOK.Left(), 60 + d.Frame1.Width() - 1170);
       }},
      {"a prolog too long for the screen widens the dialog, which stays on it",
       [](Call& c) {
         // 300 sentences, too long for the screen at the design width.
         for (int i = 0; i < 300; ++i) c.sProlog += L"Очень длинное пояснение. ";
       },
       [](OptionsDialog& d) { EXPECT_GT(d.Frame1.Width(), 5850); }},
      {"a caption longer than the screen",
       [](Call& c) { c.sOptionCaptions = std::wstring(400, L'ж') + L"\tB\tC"; },
       [](OptionsDialog&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAndCheck(c.setup, [&](OptionsDialog& d, const Call&) {
      c.check(d);
      // What the screen shows is where the twips say, to the pixel.
      RECT ok = ClientRectOf(d.hWnd(), d.cmdOK.hWnd());
      // OK's client pixel position, turned into twips, must be within one pixel's twips of its
      // Left and Top.
      EXPECT_NEAR(forms::TwipsX(ok.left), d.cmdOK.Left(), Tpp());
      EXPECT_NEAR(forms::TwipsY(ok.top), d.cmdOK.Top(), Tpp());
      // Centred in the work area, and wholly on it.
      RECT area = mdlFormLayout::GetWorkArea(false, nullptr);
      // The form must lie on the work area and be centred in it to within 2 pixels on each axis.
      RECT r;
      ::GetWindowRect(d.hWnd(), &r);
      EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right &&
                  r.bottom <= area.bottom);
      EXPECT_NEAR(r.left - area.left, area.right - r.right, 2);
      EXPECT_NEAR(r.top - area.top, area.bottom - r.bottom, 2);
    });
  }
}

namespace {
// Joins what with the numbers 1 to count; Numbered(L"x", 3, L",") gives "x1,x2,x3", and a count of
// 0 gives an empty string.
std::wstring Numbered(const wchar_t* what, int count, const wchar_t* separator) {
  std::wstring text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? separator : L"") + (what + std::to_wstring(i));
  return text;
}
}  // namespace

TEST(OptionsDialog, LongTextsAndManyOptionsStayOnTheScreen) {
  // Whatever the texts and the count, the dialog stays on the work area with
  // the options and the buttons shown; the list scrolls, the texts are cut.
  // Up from the first option checks the last, scrolled into view.
  struct Case {
    const char* name;
    int options;
    std::function<void(Call&)> setup;
    RECT workArea{};  // when set, the screen's work area for this case
  };
  // Everything that takes height at once: 100 prolog lines, a long epilog, Cancel, the check box
  // and a frame caption.
  auto everything = [](Call& c) {
    c.sProlog = Numbered(L"Строка пояснения ", 100, L"\r\n");
    c.sEpilog = Numbered(L"Строка ", 100, L" ");
    c.iCancelMode = -1;
    c.vNoDlgInFuture = false;
    c.sFrameCaption = L"Варианты";
  };
  const Case cases[] = {
      {"a prolog of 100 lines", 3, [](Call& c) { c.sProlog = Numbered(L"Строка пояснения ", 100, L"\r\n"); }},
      {"an epilog of 100 lines", 3, [](Call& c) { c.sEpilog = Numbered(L"Строка пояснения ", 100, L"\r\n"); }},
      {"60 options", 60, [](Call&) {}},
      {"400 options, both texts, Cancel and the check box", 400, everything},
      {"the same on a work area of 640 by 400 pixels", 400, everything, {100, 50, 740, 450}},
      {"32000 options", 32000, [](Call&) {}},
  };
  // The real work area is read once, before any case changes it.
  RECT savedArea{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &savedArea, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT area = c.workArea;
    // A case with no rectangle keeps the real work area.
    if (!::IsRectEmpty(&area)) {
      ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0));
      const RECT now = mdlFormLayout::GetWorkArea(false, nullptr);
      // The dialog reads the work area through GetWorkArea, so the case is only meaningful if that
      // reports the rectangle just set.
      ASSERT_TRUE(::EqualRect(&now, &area)) << "the platform keeps the work area set";
    }
    // Puts the saved work area back at the end of each iteration, also when a later assertion
    // returns from the step early.
    struct PutBack {
      RECT area;
      ~PutBack() { ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0); }
    } putBack{savedArea};
    OptionsDialog dlg;
    Call call;
    call.iOptionCount = static_cast<int16_t>(c.options);
    call.sOptionCaptions = Numbered(L"Вариант ", c.options, L"\t");
    // Call's three tags are dropped for these counts.
    call.sOptionTags = {};
    c.setup(call);
    Script script(dlg);
    const DWORD start = ::GetTickCount();
    script.Do([&](OptionsDialog& d) {
      // Measured from before Run, so it covers building and showing all the options; unsigned
      // subtraction stays right across a tick-count wrap.
      EXPECT_LT(::GetTickCount() - start, 20000u) << "shown in time";
      const RECT area = mdlFormLayout::GetWorkArea(false, nullptr);
      const RECT form = ScreenRect(d.hWnd()), frame = ScreenRect(d.Frame1.hWnd());
      EXPECT_TRUE(Inside(form, area));
      for (forms::Control* ctl : std::initializer_list<forms::Control*>{
               &d.Frame1, &d.cmdOK, &d.cmdCancel, &d.chkNoDlgInFuture, &d.lblProlog, &d.lblEpilog}) {
        // Hidden controls, such as Cancel or the check box in cases without them, are not checked.
        if (ctl->Visible()) {
          EXPECT_TRUE(Inside(ScreenRect(ctl->hWnd()), form)) << ctl->Name();
        }
      }
      // shown counts the visible rows, and each of them must lie inside the frame.
      int shown = 0;
      d.Option1.ForEach([&](forms::OptionButton& o) {
        if (!o.Visible()) return;
        ++shown;
        EXPECT_TRUE(Inside(ScreenRect(o.hWnd()), frame)) << "row " << o.Index();
      });
      // A scroll bar appears exactly when fewer rows are shown than there are options.
      EXPECT_EQ(d.OptionScrollBar() != nullptr, shown < c.options);
      if (d.OptionScrollBar()) {
        EXPECT_TRUE(Inside(ScreenRect(d.OptionScrollBar()), frame));
        // The bar and the wheel scroll the list; the check stays where it is.
        const LPARAM bar = reinterpret_cast<LPARAM>(d.OptionScrollBar());
        ::SendMessageA(d.Frame1.hWnd(), WM_VSCROLL, SB_LINEDOWN, bar);
        // One line down moves the first shown option from 0 to 1.
        EXPECT_EQ(d.FirstShownOption(), 1);
        ::SendMessageA(d.Frame1.hWnd(), WM_VSCROLL, SB_BOTTOM, bar);
        // At the bottom, the last option is the last shown row.
        EXPECT_EQ(d.FirstShownOption() + shown, c.options);
        ::SendMessageA(d.Option1(0).hWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        // One wheel notch up, sent to an option button, moves the list up three rows.
        EXPECT_EQ(d.FirstShownOption() + shown, c.options - 3);
        ::SendMessageA(d.Frame1.hWnd(), WM_VSCROLL, SB_TOP, bar);
        EXPECT_EQ(d.FirstShownOption(), 0);
        EXPECT_TRUE(d.Option1(0).Value());
        // Scrolling never moved the check, so option 0 is still the selected one.
        EXPECT_EQ(d.SelectedOption(), 0);
      }
      // The focus starts on the first option.
      EXPECT_EQ(WindowText(::GetFocus()), L"Вариант 1");
      // Up from the first wraps round to the last option, scrolling it into view.
      Key(VK_UP);
    });
    // The pause lets the dialog take the posted key before the step looks.
    script.Wait(100).Do([&](OptionsDialog& d) {
      EXPECT_EQ(d.SelectedOption(), c.options - 1);
      // The button row that shows the selected option; for example, with 60 options and 20 rows,
      // the last option, 59, is row 19 when the first shown is 40.
      const int row = d.SelectedOption() - d.FirstShownOption();
      // Stops this step if the row is outside the buttons, before Option1(row) is read.
      ASSERT_TRUE(d.Option1.Contains(row));
      EXPECT_TRUE(d.Option1(row).Value());
      EXPECT_EQ(::GetFocus(), d.Option1(row).hWnd());
      EXPECT_EQ(WindowText(::GetFocus()), L"Вариант " + std::to_wstring(c.options));
      EXPECT_TRUE(Inside(ScreenRect(d.Option1(row).hWnd()), ScreenRect(d.Frame1.hWnd())));
      Key(VK_DOWN);  // round to the first again
    });
    script.Wait(100).Do([&](OptionsDialog& d) {
      // Down from the last wraps to the first and scrolls the list back to the top.
      EXPECT_EQ(d.FirstShownOption(), 0);
      EXPECT_TRUE(d.Option1(0).Value());
      // Up again, so the final Enter returns the last index, count - 1.
      Key(VK_UP);
    });
    script.Wait(100).Do([](OptionsDialog&) { Key(VK_RETURN); });
    EXPECT_EQ(Index(script.Run(call)), c.options - 1);
  }
}

TEST(OptionsDialog, LongCaptionsAndWordsAreShownWhole) {
  // The dialog widens for a long caption or word as far as the work area
  // allows, then breaks the text into lines, a word longer than a line too.
  const std::wstring longCheck =
      L"Больше не предлагать этот выбор при сохранении документов, изменённых другими пользователями сети";
  const std::wstring longWord = L"Слово" + std::wstring(65, L'ш');
  const std::wstring screenWord(400, L'ж');
  struct Case {
    const char* name;
    std::function<void(Call&)> setup;
    // Cases without it only run the common checks below.
    std::function<void(OptionsDialog&)> whole = [](OptionsDialog&) {};  // what fits on one line
  };
  const Case cases[] = {
      {"a check box caption of 97 characters",
       [&](Call& c) {
         c.vNoDlgInFuture = false;
         c.sNoDlgInFutureCaption = longCheck;
       },
       [&](OptionsDialog& d) { EXPECT_EQ(WindowText(d.chkNoDlgInFuture.hWnd()), longCheck); }},
      {"a word of 70 letters in the prolog and the epilog",
       [&](Call& c) {
         c.sProlog = L"Путь: " + longWord + L" не найден.";
         c.sEpilog = L"См. " + longWord;
       },
       [&](OptionsDialog& d) {
         EXPECT_NE(WindowText(d.lblProlog.hWnd()).find(longWord), std::wstring::npos);
         EXPECT_NE(WindowText(d.lblEpilog.hWnd()).find(longWord), std::wstring::npos);
       }},
      {"words longer than the screen everywhere",
       [&](Call& c) {
         c.sOptionCaptions = L"Первый\t" + screenWord + L"\tТретий";
         c.sProlog = screenWord;
         c.sEpilog = screenWord;
         c.vNoDlgInFuture = false;
         c.sNoDlgInFutureCaption = screenWord;
         // A Cancel button puts the check box on a row of its own.
         c.iCancelMode = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAndCheck(c.setup, [&](OptionsDialog& d, const Call& call) {
      EXPECT_TRUE(Inside(ScreenRect(d.hWnd()), mdlFormLayout::GetWorkArea(false, nullptr)));
      c.whole(d);
      // Walks the tab-separated captions for the first three options; the last one has no tab, and
      // erasing to the end leaves nothing.
      std::wstring captions = call.sOptionCaptions;
      for (int i = 0; i < 3; ++i) {
        const size_t tab = captions.find(L'\t');
        ExpectTextShown(d.Option1(i).hWnd(), captions.substr(0, tab), Glyph());
        captions.erase(0, tab == std::wstring::npos ? captions.size() : tab + 1);
      }
      // Tests whether the box was asked for, not its tick.
      if (call.vNoDlgInFuture) ExpectTextShown(d.chkNoDlgInFuture.hWnd(), call.sNoDlgInFutureCaption, Glyph());
      if (!call.sProlog.empty()) ExpectTextShown(d.lblProlog.hWnd(), call.sProlog, 0);
      if (!call.sEpilog.empty()) ExpectTextShown(d.lblEpilog.hWnd(), call.sEpilog, 0);
      // Nothing runs past the form's edge.
      const RECT form = ScreenRect(d.hWnd());
      for (forms::Control* ctl : std::initializer_list<forms::Control*>{&d.Frame1, &d.chkNoDlgInFuture, &d.lblProlog,
                                                                         &d.lblEpilog, &d.cmdOK}) {
        if (ctl->Visible()) {
          EXPECT_TRUE(Inside(ScreenRect(ctl->hWnd()), form)) << ctl->Name();
        }
      }
    });
  }
}

// The dialog in a process of its own under a larger message font, as users
// with poor sight set it (the font of the forms is read once a process); put
// back afterwards.
TEST(OptionsDialog, LargerMessageFontGrowsTheRows) {
  // The same test binary runs again as the child, with this variable set; there the parent test
  // does nothing.
  if (std::getenv("TAV_OPTIONS_FONT_CHILD")) GTEST_SKIP() << "the child itself";
  NONCLIENTMETRICSA saved{};
  saved.cbSize = sizeof saved;
  // The current metrics are saved, to be put back after each case.
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof saved, &saved, 0));
  // Message font heights in pixels (negative for character height), each with the logical DPI the
  // child runs under.
  struct Case { LONG height; DWORD dpi; } cases[] = {{-16, 96}, {-20, 96}, {-30, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " at " + std::to_string(c.dpi));
    NONCLIENTMETRICSA larger = saved;
    larger.lfMessageFont.lfHeight = c.height;
    // Written to the user profile, so the child process reads the larger font when it starts.
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof larger, &larger, SPIF_UPDATEINIFILE));
    // Overwritten by RunChild's exit code.
    DWORD code = 99;
    {
      // The DPI setting holds only while the child runs; it is undone before the font is put back.
      tavtest::ScopedLogPixels dpi(c.dpi);
      code = tavtest::RunChild("OptionsDialogLargeFont.*", "TAV_OPTIONS_FONT_CHILD");
    }
    ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof saved, &saved, SPIF_UPDATEINIFILE);
    // Exit code 0 means the child's tests passed.
    EXPECT_EQ(code, 0u) << "the dialog under the larger font (its failures are printed above)";
  }
}

TEST(OptionsDialogLargeFont, RowsHoldALineOfTheFont) {
  // Runs only inside the child started by the parent test.
  if (!std::getenv("TAV_OPTIONS_FONT_CHILD")) GTEST_SKIP() << "runs in the child under the larger font";
  LOGFONTA font{};
  ::GetObjectA(forms::DefaultFont(), sizeof font, &font);
  // Each case's height is -16 or larger in size, so this shows the child picked up the change.
  EXPECT_LE(font.lfHeight, -16) << "the child reads the larger font";
  OptionsDialog dlg;
  Call call = DocumentChanged();
  call.sEpilog = L"Выбор можно изменить позже в настройках.";
  Script script(dlg);
  // The step waits 300 ms after the dialog is up before measuring.
  script.Wait(300).Do([&](OptionsDialog& d) {
    EXPECT_TRUE(Inside(ScreenRect(d.hWnd()), mdlFormLayout::GetWorkArea(false, nullptr)));
    const wchar_t* captions[] = {L"Сохранить поверх", L"Отказаться от изменений", L"Сохранить под другим именем",
                                 L"Объединить"};
    // Every caption, the box, both texts and both buttons must show their whole text under the
    // larger font.
    for (int i = 0; i < 4; ++i) ExpectTextShown(d.Option1(i).hWnd(), captions[i], Glyph());
    ExpectTextShown(d.chkNoDlgInFuture.hWnd(), L"Не предлагать выбор в дальнейшем", Glyph());
    ExpectTextShown(d.lblProlog.hWnd(), call.sProlog, 0);
    ExpectTextShown(d.lblEpilog.hWnd(), call.sEpilog, 0);
    ExpectTextShown(d.cmdOK.hWnd(), L"OK", 0);
    ExpectTextShown(d.cmdCancel.hWnd(), L"Отмена", 0);
    // Rows do not overlap.
    for (int i = 1; i < 4; ++i)
      EXPECT_GE(ScreenRect(d.Option1(i).hWnd()).top, ScreenRect(d.Option1(i - 1).hWnd()).bottom) << i;
    // 10 twips per pixel is 144 DPI (1440 / 144); the -16 case at 96 DPI saves no screenshot.
    if (forms::TwipsPerPixelY() == 10.0)
      formstest::SaveScreenshot(d.hWnd(), "optionsdialog_large_font_144dpi");
    else if (font.lfHeight == -20)
      formstest::SaveScreenshot(d.hWnd(), "optionsdialog_large_font");
    Key(VK_RETURN);
  });
  script.Run(call);
}

TEST(OptionsDialog, TabGoesInVisualOrder) {
  // The focus met on Tab after Tab from the start.
  auto tabs = [](int16_t iCancelMode, int count) {
    OptionsDialog dlg;
    Call call;
    call.iCancelMode = iCancelMode;
    call.vNoDlgInFuture = false;
    // Option 1 is preselected, so the first focus is on "Второй".
    call.vInitVar = rt::Variant(int16_t{1});
    std::vector<std::wstring> seen;
    Script script(dlg);
    for (int i = 0; i < count; ++i) {
      script.Do([&](OptionsDialog&) {
        // The focus is recorded before each Tab, so the first entry is the focus before any Tab.
        seen.push_back(WindowText(::GetFocus()));
        Key(VK_TAB);
      });
      // The pause lets the posted Tab move the focus before the next step reads it.
      script.Wait(50);
    }
    script.Do([](OptionsDialog&) { Key(VK_RETURN); });
    script.Run(call);
    return seen;
  };
  // The checked option, the check box on its own row, OK, Отмена, and round again.
  EXPECT_EQ(tabs(-1, 5), (std::vector<std::wstring>{L"Второй", L"Не предлагать выбор в дальнейшем", L"OK",
                                                    L"Отмена", L"Второй"}));
  // Without Cancel the check box stands beside OK, a little lower: one row,
  // read from the left.
  EXPECT_EQ(tabs(0, 4), (std::vector<std::wstring>{L"Второй", L"Не предлагать выбор в дальнейшем", L"OK",
                                                   L"Второй"}));
}

TEST(OptionsDialog, F1AsksForHelpOnTheContextAndNothingElse) {
  OptionsDialog dlg;
  Call call;
  // The help context id that F1 must use.
  call.lHelpContextId = 4711;
  struct Seen {
    int helps = 0;
    DWORD context = 0;
  } seen;
  Script script(dlg);
  script.Do([&](OptionsDialog& d) {
    // The id is on the form's window before any help is asked for.
    EXPECT_EQ(::GetWindowContextHelpId(d.hWnd()), 4711u);
    ::SetWindowSubclass(
        d.hWnd(),
        [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) CALLBACK -> LRESULT {
          // Counts WM_HELP messages on the form and records its context id at that moment, then
          // passes every message on unchanged.
          if (msg == WM_HELP) {
            auto* s = reinterpret_cast<Seen*>(data);
            ++s->helps;
            s->context = ::GetWindowContextHelpId(hwnd);
          }
          return ::DefSubclassProc(hwnd, msg, wParam, lParam);
        },
        1, reinterpret_cast<DWORD_PTR>(&seen));
    // A real F1 press and release through SendInput, not posted messages, so it goes through the
    // platform's F1 path that sends WM_HELP.
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_F1;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
  });
  // Waits for the help request, then 200 ms more so that any box it might raise has time to
  // appear.
  script.Until([&](OptionsDialog&) { return seen.helps > 0; });
  script.Wait(200);
  script.Do([](OptionsDialog& d) {
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(::GetActiveWindow(), d.hWnd());  // no box came up over it
    Key(VK_RETURN);
  });
  // Enter after F1 takes the first option, so F1 changed no choice.
  EXPECT_EQ(Index(script.Run(call)), 0);
  EXPECT_EQ(seen.context, 4711u);
}

// Pictures for the documentation only: tools/screenshots.sh runs it, CTest
// leaves it out.
TEST(OptionsDialog, Screenshots) {
  Call full = DocumentChanged();
  // Option 3 disabled and option 2 preselected, so the picture shows both states.
  full.sDisabledOptions = L"3";
  full.vInitVar = rt::Variant(int16_t{2});
  Call epilog;
  epilog.iOptionCount = 2;
  epilog.sOptionCaptions = L"Печатать все листы\tПечатать текущий лист";
  epilog.sEpilog = L"Выбор можно изменить позже в настройках печати.";
  // true, so the box appears ticked beside OK.
  epilog.vNoDlgInFuture = true;
  // A prolog of 100 lines, cut to the screen.
  Call longProlog;
  // Every line ends in CRLF, 100 lines in all.
  for (int i = 1; i <= 100; ++i)
    longProlog.sProlog += L"Строка " + std::to_wstring(i) + L": файл отчёта за период изменён другим пользователем.\r\n";
  longProlog.iCancelMode = -1;
  // 60 options, the 56th preselected and scrolled into view.
  Call many;
  many.iOptionCount = 60;
  many.sOptionCaptions = Numbered(L"Склад № ", 60, L"\t");
  many.sFrameCaption = L"Склад для отгрузки";
  // Index 55, the 56th option, is preselected.
  many.vInitVar = rt::Variant(int16_t{55});
  many.iCancelMode = -1;
  const std::pair<const char*, Call*> variants[] = {{"optionsdialog_prolog_cancel_checkbox", &full},
                                                    {"optionsdialog_epilog", &epilog},
                                                    {"optionsdialog_long_prolog_cut", &longProlog},
                                                    {"optionsdialog_many_options_scrolled", &many}};
  for (auto& [name, call] : variants) {
    SCOPED_TRACE(name);
    OptionsDialog dlg;
    Script script(dlg);
    // 300 ms for the dialog to finish drawing before the picture is taken.
    script.Wait(300).Do([&](OptionsDialog& d) {
      formstest::SaveScreenshot(d.hWnd(), name);
      Key(VK_RETURN);
    });
    script.Run(*call);
  }
}

TEST(OptionsDialog, DrawnInTheSystemColoursOfADarkScheme) {
  const int elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_GRAYTEXT};
  COLORREF saved[5];
  for (int i = 0; i < 5; ++i) saved[i] = ::GetSysColor(elements[i]);
  // Face black, button text white, window black, window text yellow, grey text green.
  const COLORREF dark[5] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0),
                            RGB(0, 255, 0)};
  ::SetSysColors(5, elements, dark);
  OptionsDialog dlg;
  Call call;
  call.sProlog = L"Что сделать?";
  call.sFrameCaption = L"Варианты";
  call.sEpilog = L"Пояснение";
  Script script(dlg);
  script.Wait(300).Do([](OptionsDialog& d) {
    // The form, the inside of the frame and the icon's ground are the face colour.
    HDC screen = ::GetDC(nullptr);
    // Reads from the screen, not the window, so it checks what is actually drawn; the dialog must
    // be on top and uncovered.
    auto pixelAt = [&](HWND hwnd, int x, int y) {
      POINT p{x, y};
      ::ClientToScreen(hwnd, &p);
      return ::GetPixel(screen, p.x, p.y);
    };
    RECT frame;
    ::GetClientRect(d.Frame1.hWnd(), &frame);
    EXPECT_EQ(pixelAt(d.hWnd(), 2, 2), RGB(0, 0, 0));
    // A point just inside the frame's bottom-right corner, away from its rows.
    EXPECT_EQ(pixelAt(d.Frame1.hWnd(), frame.right - 6, frame.bottom - 6), RGB(0, 0, 0));
    // The point (36, 36) is taken as the icon's ground, in the face colour.
    EXPECT_EQ(pixelAt(d.pctStyle.hWnd(), 36, 36), RGB(0, 0, 0));
    // Some of the prolog's pixels are the text colour that goes with the face.
    RECT label;
    ::GetClientRect(d.lblProlog.hWnd(), &label);
    int text = 0;
    // Counts the prolog's pixels in the button text colour, white; more than 10 means its text is
    // drawn in that colour.
    for (int y = 0; y < label.bottom; ++y)
      for (int x = 0; x < label.right; ++x) text += pixelAt(d.lblProlog.hWnd(), x, y) == RGB(255, 255, 255);
    EXPECT_GT(text, 10);
    ::ReleaseDC(nullptr, screen);
    formstest::SaveScreenshot(d.hWnd(), "optionsdialog_dark");
    Key(VK_RETURN);
  });
  script.Run(call);
  ::SetSysColors(5, elements, saved);
}
