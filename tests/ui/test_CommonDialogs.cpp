// The common dialogs shown for real and answered from a second thread, as a
// user would: find the dialog, type into its boxes, press its buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "lib/mdlAPIUtils.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Hook.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

constexpr int kFileNameBox = 0x47C;  // the file name box of the file dialogs
// The folder dialog fills its tree after it shows; the preselection needs it.
constexpr DWORD kFolderSettleMs = 1500;

// Waits on a thread of its own for the first dialog (#32770) that the test's
// thread shows, then runs the answer on it. A dialog still open after 20 s is
// cancelled, so that no test hangs.
class DialogAnswerer {
 public:
  // The watching thread is built last: owner_, settle_, stop_ and found_ are declared before
  // thread_, so they are set before Run reads them. owner_ is the calling thread's id, so the
  // answerer must be built on the thread that shows the dialog, and before it shows it. settleMs
  // is the pause between finding the dialog and answering it; the folder tests pass
  // kFolderSettleMs.
  explicit DialogAnswerer(std::function<void(HWND)> answer, DWORD settleMs = 300)
      : owner_(::GetCurrentThreadId()), settle_(settleMs), thread_([this, answer] { Run(answer); }) {}
  // Setting stop_ ends either wait loop in Run at its next 50 ms check, and the join makes every
  // write the answer did visible here. Each test closes the answerer's block before reading what
  // the answer captured, so that this join has happened.
  ~DialogAnswerer() {
    stop_ = true;
    thread_.join();
  }
  // Becomes true once a visible dialog was seen, before the pause and the answer.
  bool Found() const { return found_; }

 private:
  // Walks the top-level windows of the given thread and returns the first visible one of class
  // #32770, or null when there is none. The callback returns FALSE to stop at the first match and
  // hands the window back through the LPARAM. A longer class name is cut to 15 characters and so
  // never compares equal.
  static HWND FindDialog(DWORD thread) {
    HWND found = nullptr;
    ::EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
          char cls[16];
          ::GetClassNameA(hwnd, cls, sizeof cls);
          if (strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hwnd)) return TRUE;
          *reinterpret_cast<HWND*>(lp) = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // Polls every 50 ms for up to 400 rounds (20 s), pauses settle_, runs the answer on this thread,
  // then polls up to 20 s more for the dialog to go away. A dialog still open then is reported and
  // cancelled with a posted IDCANCEL, so the modal call on the test thread returns. Once stop_ is
  // set, neither the failure nor the cancel happens.
  void Run(const std::function<void(HWND)>& answer) {
    HWND dialog = nullptr;
    // The condition assigns dialog, so the loop ends as soon as FindDialog returns a window.
    for (int i = 0; i < 400 && !stop_ && !(dialog = FindDialog(owner_)); ++i) ::Sleep(50);
    if (!dialog) return;
    found_ = true;
    ::Sleep(settle_);  // let the dialog finish its own set-up
    answer(dialog);
    for (int i = 0; i < 400 && !stop_ && ::IsWindow(dialog); ++i) ::Sleep(50);
    if (::IsWindow(dialog) && !stop_) {
      ADD_FAILURE() << "the dialog stayed open";
      ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  DWORD owner_, settle_;
  std::atomic<bool> stop_{false}, found_{false};
  std::thread thread_;
};

// Reads a dialog control's text as ANSI into a zeroed 1024-byte buffer and widens it; a longer
// text comes back cut to fit.
std::wstring ItemText(HWND dialog, int id) {
  char buf[1024] = {};
  ::SendDlgItemMessageA(dialog, id, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return rt::FromAnsiZ(buf);
}

using rt::WindowText;

// Replaces the control's text as a whole through WM_SETTEXT; no keys are sent, so nothing that
// reacts only to typing runs.
void Type(HWND dialog, int id, const std::wstring& text) {
  const std::string ansi = rt::ToAnsi(text);
  ::SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
}

// Posted rather than sent, so the command is handled by the dialog's own loop on the test thread
// and the answer returns at once.
void Press(HWND dialog, int id) { ::PostMessageA(dialog, WM_COMMAND, id, 0); }

}  // namespace

TEST(OpenFileDialog, MultipleSelectionOfTwoFiles) {
  tavtest::TempDir dir;
  tavtest::WriteTextFile(dir / L"а.txt", L"1");
  tavtest::WriteTextFile(dir / L"b.txt", L"2");
  // The folder is passed without its trailing backslash; the later check shows the call writes
  // back the chosen files' folder, with the backslash.
  std::wstring initDir = dir.Path().substr(0, dir.Path().size() - 1);  // no backslash
  std::vector<std::wstring> files;
  std::wstring title;
  DialogAnswerer answer([&](HWND dialog) {
    title = WindowText(dialog);
    // Two quoted names in one box select both files; they come back as full paths in the order
    // typed.
    Type(dialog, kFileNameBox, L"\"а.txt\" \"b.txt\"");
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(ShowOpenFileDialog(initDir, L"Выбор файлов", L"Тексты|*.txt|Все файлы|*.*", true, false,
                                 false, files));
  EXPECT_EQ(title, L"Выбор файлов");
  EXPECT_EQ(initDir, dir.Path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], dir / L"а.txt");
  EXPECT_EQ(files[1], dir / L"b.txt");
}

TEST(OpenFileDialog, ProposedNameOnlyInAFolderThatExists) {
  tavtest::TempDir dir;
  tavtest::WriteTextFile(dir / L"Отчёт.txt", L"1");
  std::wstring initDir = dir.Path();
  std::vector<std::wstring> files;
  std::wstring proposed;
  {
    DialogAnswerer answer([&](HWND dialog) {
      proposed = ItemText(dialog, kFileNameBox);
      Press(dialog, IDOK);
    });
    // The folder exists and holds the file, so the proposed name is shown in the file name box and
    // OK returns that one file.
    ASSERT_TRUE(ShowOpenFileDialog(initDir, L"", L"", false, true, true, files, L"Отчёт.txt"));
  }
  EXPECT_EQ(proposed, L"Отчёт.txt");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], dir / L"Отчёт.txt");
  EXPECT_EQ(initDir, dir.Path());

  // A folder that does not exist: no proposed name; cancel changes nothing.
  std::wstring missing = dir / L"нет";
  {
    DialogAnswerer answer([&](HWND dialog) {
      proposed = ItemText(dialog, kFileNameBox);
      Press(dialog, IDCANCEL);
    });
    // With a folder that does not exist, the box stays empty, the call returns false, and files
    // keeps its one earlier entry.
    EXPECT_FALSE(ShowOpenFileDialog(missing, L"", L"", false, true, true, files, L"Отчёт.txt"));
  }
  EXPECT_EQ(proposed, L"");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(missing, dir / L"нет");  // unchanged: the dialog was cancelled
}

TEST(SaveFileDialog, DefaultExtensionFromTheProposedName) {
  tavtest::TempDir dir;
  // fileName points into another folder: only its base name is proposed, and its extension
  // replaces defExt, so the typed "r1" comes back as r1.xml in the temp folder and defExt becomes
  // "xml".
  std::wstring initDir = dir.Path(), defExt = L"txt", fileName = L"C:\\Другая\\report.xml";
  std::wstring proposed;
  {
    DialogAnswerer answer([&](HWND dialog) {
      proposed = ItemText(dialog, kFileNameBox);
      Type(dialog, kFileNameBox, dir / L"r1");
      Press(dialog, IDOK);
    });
    ASSERT_TRUE(ShowSaveFileDialog(initDir, L"Сохранить", L"XML|*.xml", defExt, fileName, 1));
  }
  EXPECT_EQ(proposed, L"report");
  EXPECT_EQ(fileName, dir / L"r1.xml");
  EXPECT_EQ(defExt, L"xml");
  // After OK the folder is written back without its trailing backslash.
  EXPECT_EQ(initDir, dir.Path().substr(0, dir.Path().size() - 1));

  // Cancel: nothing shown, nothing changed.
  tavtest::MessageBoxRecorder boxes;
  // Kept to show that a cancel leaves the folder argument as it was.
  std::wstring dirBefore = initDir;
  fileName = L"Опись.csv";
  defExt = L"txt";
  {
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_FALSE(ShowSaveFileDialog(initDir, L"", L"", defExt, fileName));
  }
  EXPECT_EQ(fileName, L"Опись.csv");
  EXPECT_EQ(defExt, L"txt");
  EXPECT_EQ(initDir, dirBefore);
  // A cancel is no failure, so no message box is shown.
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(ColorDialog, RoundTripAndCancel) {
  int32_t color = RGB(0x12, 0x34, 0x56);
  {
    // OK with nothing changed returns the color it was given.
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDOK); });
    EXPECT_TRUE(ShowColorDialog(nullptr, color));
  }
  EXPECT_EQ(color, RGB(0x12, 0x34, 0x56));
  {
    DialogAnswerer answer([&](HWND dialog) {
      // Only the red part changes: 0x12 becomes 200, green and blue stay.
      Type(dialog, 706, L"200");  // the red box of the full dialog
      Press(dialog, IDOK);
    });
    EXPECT_TRUE(ShowColorDialog(nullptr, color));
  }
  EXPECT_EQ(color, RGB(200, 0x34, 0x56));
  {
    DialogAnswerer answer([&](HWND dialog) {
      Type(dialog, 706, L"10");
      // The red box is changed before the cancel; the color must still keep 200.
      Press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ShowColorDialog(nullptr, color));
  }
  EXPECT_EQ(color, RGB(200, 0x34, 0x56));
}

TEST(FontDialog, SizesInPixelsAndTenths) {
  struct Case {
    double size;
    // Each case pins a point size at a pixels-per-inch value to the negative pixel height and to
    // tenths of a point. The tenths agree with rounding half to even: 8.25 gives 82.5 and 82,
    // 10.75 gives 107.5 and 108.
    int dpi, height, tenths;
  } cases[] = {
      {8.25, 96, -11, 82}, {8.5, 96, -12, 85}, {10.25, 96, -13, 102}, {10.75, 120, -18, 108},
      {12, 144, -24, 120}, {7.5, 96, -11, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(detail::FontHeight(c.size, c.dpi), c.height);
    EXPECT_EQ(detail::FontPointTenths(c.size), c.tenths);
  }
}

// Tahoma when the platform has it, else a TrueType face that it lists for the
// ANSI character set (the dialog offers only those).
std::wstring TestFace() {
  // Filled by the enumeration callback through the LPARAM: the first TrueType face seen, and
  // whether Tahoma was among them.
  struct Found {
    std::string first;
    bool tahoma = false;
  } found;
  LOGFONTA want{};
  want.lfCharSet = ANSI_CHARSET;
  rt::window_dc dc(nullptr);
  ::EnumFontFamiliesExA(
      dc.get(), &want,
      [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lp) CALLBACK -> int {
        auto* f = reinterpret_cast<Found*>(lp);
        // Faces starting with '@' are the vertical-writing variants; they and non-TrueType faces
        // are skipped. Returning 1 goes on with the enumeration.
        if (!(type & TRUETYPE_FONTTYPE) || lf->lfFaceName[0] == '@') return 1;
        if (strcmp(lf->lfFaceName, "Tahoma") == 0) f->tahoma = true;
        if (f->first.empty()) f->first = lf->lfFaceName;
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  // Empty when no TrueType face is listed; the font test asserts a non-empty name before using it.
  return found.tahoma ? L"Tahoma" : rt::FromAnsi(found.first);
}

TEST(FontDialog, RoundTripAndCancel) {
  StdFont font;
  font.Name = TestFace();
  ASSERT_FALSE(font.Name.empty());
  font.Size = 8.25;
  font.Bold = true;
  font.Underline = true;
  // The charset given to the font is the same one passed to ShowFontDialog, and the test expects
  // it back unchanged.
  font.Charset = 204;
  std::wstring face, size;
  {
    DialogAnswerer answer([&](HWND dialog) {
      face = ItemText(dialog, 0x470);  // the face name box
      size = ItemText(dialog, 0x472);  // the size box
      Press(dialog, IDOK);
    });
    ASSERT_TRUE(ShowFontDialog(nullptr, font, 6, 72, true, 204));
  }
  EXPECT_EQ(face, font.Name);
  EXPECT_EQ(size, L"8");  // -11 pixels at 96 pixels per inch
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic);
  EXPECT_TRUE(font.Underline);  // not touched
  EXPECT_EQ(font.Charset, 204);
  // The size returned after the round trip through pixels need only lie between 8.0 and 8.3, not
  // equal 8.25.
  EXPECT_GE(font.Size, 8.0);
  EXPECT_LE(font.Size, 8.3);

  tavtest::MessageBoxRecorder boxes;
  StdFont before = font;
  {
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); });
    // The cancel must leave the font as it was and show no message box.
    EXPECT_FALSE(ShowFontDialog(nullptr, font, 0, 0, false, 204));
  }
  EXPECT_EQ(font.Name, before.Name);
  EXPECT_EQ(font.Size, before.Size);
  EXPECT_TRUE(boxes.Calls.empty());
}

namespace {
// A form with one label, used as the control whose caption the folder dialog starts from and
// writes back into.
class HostForm : public forms::Form {
 public:
  HostForm() : Form("HostForm", {0, 0, 6000, 2000}) {}
  forms::Label lblFolder{*this, "lblFolder", {120, 120, 5000, 300}};
};
}  // namespace

TEST(FolderDialog, StartsAtTheControlsFolderAndWritesTheChoiceBack) {
  tavtest::TempDir dir;
  tavtest::MakeDirs(dir / L"Папка");
  HostForm form;
  form.Show();
  forms::Control& control = form.lblFolder;
  // Set in lower case; the choice is written back in upper case with a trailing backslash, so the
  // later check tells a written value from the one set here.
  control.SetCaption(rt::LCase(dir / L"Папка"));
  // Cancelled: nothing chosen, the control keeps its text. (Under Wine the
  // first dialog that opens on a folder made a moment ago does not find it
  // in its tree yet; the second does.)
  {
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); }, kFolderSettleMs);
    EXPECT_FALSE(BrowseFolderIntoControl(control, false));
  }
  EXPECT_EQ(control.Caption(), rt::LCase(dir / L"Папка"));
  std::wstring title;
  {
    DialogAnswerer answer([&](HWND dialog) {
      title = ItemText(dialog, 0x3742);  // the title text of the folder dialog
      Press(dialog, IDOK);
    }, kFolderSettleMs);
    EXPECT_TRUE(BrowseFolderIntoControl(control, true));
  }
  EXPECT_EQ(title, L"Обзор папок");
  EXPECT_EQ(control.Caption(), rt::UCase(dir / L"Папка\\"));
  {
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDOK); }, kFolderSettleMs);
    // On OK with the folder preselected, BrowseFolder returns that folder; on cancel
    // BrowseForFolder returns an empty text.
    EXPECT_EQ(BrowseFolder(L"Куда", dir.Path(), false), dir.Path());
  }
  {
    DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); }, kFolderSettleMs);
    EXPECT_EQ(BrowseForFolder(L"Куда", dir.Path(), false), L"");
  }
  form.Unload();
}

TEST(FileDialogs, FilterAndNameSplitting) {
  using detail::BuildFileFilter;
  // The pipe-separated pairs become NUL-separated texts ending with an extra NUL; an empty filter
  // or a lone name gives a single NUL, and a trailing name with no pattern is dropped.
  EXPECT_EQ(BuildFileFilter(L""), std::string(1, '\0'));
  EXPECT_EQ(BuildFileFilter(L"Тексты|*.txt|Все"), rt::ToAnsi(L"Тексты") + '\0' + "*.txt" + '\0' + '\0');
  // The length 17 is needed because the literal holds NULs that would otherwise end it.
  EXPECT_EQ(BuildFileFilter(L"A|*.a|B|*.b;*.c"), std::string("A\0*.a\0B\0*.b;*.c\0\0", 17));
  EXPECT_EQ(BuildFileFilter(L"A"), std::string(1, '\0'));

  // nameAt and extAt play the dialog's nFileOffset and nFileExtension: in "D:\Out\r1.xml" the name
  // starts at 7 and the extension at 10. The folder is the text before the name, without its last
  // backslash.
  struct Case {
    const char* path;
    WORD nameAt, extAt;
    const wchar_t *folder, *name, *ext;
  } cases[] = {
      {"D:\\Out\\r1.xml", 7, 10, L"D:\\Out", L"r1", L"xml"},
      {"D:\\Out\\r1", 7, 9, L"D:\\Out", L"r1", L""},
      {"D:\\r1.tar.gz", 3, 10, L"D:", L"r1.tar", L"gz"},
      {"\\\\srv\\share\\a.b", 12, 14, L"\\\\srv\\share", L"a", L"b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string buffer(c.path);
    // Padded with NULs to the nMaxFile given to the struct.
    buffer.resize(300, '\0');
    OPENFILENAMEA ofn{};
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = 300;
    ofn.nFileOffset = c.nameAt;
    ofn.nFileExtension = c.extAt;
    std::wstring folder, name, ext;
    ASSERT_TRUE(detail::SplitDialogFileName(ofn, folder, name, ext));
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ext, c.ext);
  }
  // An empty path makes the split fail and leaves folder as it was.
  char empty[4] = {};
  OPENFILENAMEA ofn{};
  ofn.lpstrFile = empty;
  ofn.nMaxFile = 4;
  std::wstring folder = L"x", name, ext;
  EXPECT_FALSE(detail::SplitDialogFileName(ofn, folder, name, ext));
  EXPECT_EQ(folder, L"x");
}

// A dialog that fails tells the user which one, with its code; one that is
// cancelled (code 0) tells nothing. Wine fails none of them, so the failure
// stands in for the dialog.
TEST(DialogFailures, EachDialogNamesItselfAndItsCode) {
  struct Case {
    const wchar_t* Call;
    DWORD Code;
    std::function<bool()> Run;  // true when the dialog gave a choice
    std::wstring Text;
  };
  std::wstring dir = L"C:\\", defExt = L"txt", name = L"a.txt";
  std::vector<std::wstring> files;
  StdFont font;
  font.Name = L"Arial";
  font.Size = 10;
  const Case cases[] = {
      {L"GetOpenFileName", 0x3002,
       [&] { return ShowOpenFileDialog(dir, L"", L"", false, false, false, files, L"", nullptr); },
       L"Ошибка 12290 в функции GetOpenFileName"},
      {L"GetSaveFileName", 0x3003, [&] { return ShowSaveFileDialog(dir, L"", L"", defExt, name, 0); },
       L"Ошибка 12291 в функции GetSaveFileName"},
      {L"ChooseFont", 87, [&] { return ShowFontDialog(nullptr, font, 0, 0, false, 0); },
       L"Ошибка 87 при выводе диалога <Шрифты>"},
      {L"SHBrowseForFolder", 7, [&] { return !BrowseFolder(L"Куда", L"", false).empty(); },
       L"Ошибка 7 в функции BrowseForFolder: " + rt::StandardErrorDescription(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Call));
    // Each dialog runs twice: once with its failure code, once with 0, which is taken as a cancel.
    for (const DWORD code : {c.Code, DWORD{0}}) {
      std::wstring called;
      // While fail lives, the dialog call is answered by this lambda: it records which call was
      // made and returns code as that call's error.
      rt::ScopedHook<detail::DialogFailureFn> fail(detail::DialogFailureHook(), [&](const std::wstring& call) {
        called = call;
        return code;
      });
      tavtest::MessageBoxRecorder boxes;
      EXPECT_FALSE(c.Run());
      EXPECT_EQ(called, c.Call);
      if (code == 0) {
        EXPECT_TRUE(boxes.Calls.empty()) << "a cancel is no failure";
        continue;
      }
      // A failure gives exactly one box, with a stop icon and the code in decimal: 0x3002 shows as
      // 12290.
      ASSERT_EQ(boxes.Calls.size(), 1u);
      EXPECT_EQ(boxes.Calls[0].Text, c.Text) << Utf8(boxes.Calls[0].Text);
      EXPECT_EQ(boxes.Calls[0].Style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    }
  }
  // After both runs of every case, the arguments are still as set before the loop.
  EXPECT_EQ(dir, L"C:\\");  // a failed dialog changes nothing
  EXPECT_EQ(name, L"a.txt");
  EXPECT_EQ(font.Name, L"Arial");
}
