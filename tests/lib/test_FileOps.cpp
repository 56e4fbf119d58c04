/*
 * Tests folder and file operations: building and clearing folder chains, deleting trees and masks,
 * moving and copying files and folders, the FileSystemObject variants, work-folder paths and new
 * unique names. Several calls take a flag that selects the scripting-object path, and the tests
 * run both paths where the results should match. ScopedHook replaces rt::detail::FindFirst to
 * stand in for the platform's listing result, which produces a refused listing or a target that
 * cannot be found. A MessageBoxRecorder records every box so each test can check its count, text
 * and style.
 */
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/mdlDirAndFileUtilities.h"
#include "rt/Automation.h"
#include "rt/Collection.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Handles.h"
#include "rt/Hook.h"
#include "rt/Like.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlDirAndFileUtilities;
using tavtest::FileExists;
using tavtest::HoldExclusively;
using tavtest::ReadBytes;
using tavtest::TempDir;
using tavtest::Utf8;
using tavtest::WriteBytes;

namespace {
std::string A(const std::wstring& s) { return rt::ToAnsi(s); }
// Uses the A-suffixed call, so the path goes through the ANSI conversion.
void SetAttributes(const std::wstring& path, DWORD attributes) { ::SetFileAttributesA(A(path).c_str(), attributes); }
bool IsFolder(const std::wstring& path) {
  DWORD a = ::GetFileAttributesA(A(path).c_str());
  // A missing path gives INVALID_FILE_ATTRIBUTES, whose bits include the directory bit, so the
  // first test is needed.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
std::vector<std::wstring> Names(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  // Hidden, system and folder entries are all listed, so "empty" here means empty.
  rt::ListDir(pattern, rt::attr::Hidden | rt::attr::System | rt::attr::Directory, names);
  // "." and ".." are removed so that an emptied folder gives an empty list.
  std::erase_if(names, [](const std::wstring& n) { return n == L"." || n == L".."; });
  return names;
}
// Sorted gives a fixed order where the listing order would otherwise decide the comparison.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(Listings, ARefusedListingIsAPathErrorForIsFileExistWithoutABox) {
  // A folder whose listing is refused to root too exists on few machines:
  // the platform's refusal is put in place of the listing.
  rt::ScopedHook<rt::detail::FindFirstFn> refuse(rt::detail::FindFirst(), [](const wchar_t*, WIN32_FIND_DATAW*) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  });
  // While the hook is in place, every listing is refused with ERROR_ACCESS_DENIED.
  tavtest::MessageBoxRecorder boxes;
  // A refused listing makes IsFileExist false and leaves error 75 in the error state, with no box.
  EXPECT_FALSE(IsFileExist(L"C:\\windows\\*"));
  EXPECT_EQ(rt::ErrorState().Number, 75);
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(Folders, MakeDirPathMakesTheChainAndClearsOnRequest) {
  TempDir dir;
  tavtest::MessageBoxRecorder boxes;
  // The surrounding spaces are trimmed. Every missing level is created, and the path comes back
  // with a trailing backslash.
  std::wstring path = L" " + (dir / L"А\\Б\\Ц") + L" ";
  EXPECT_TRUE(MakeDirPath(path, false));
  EXPECT_EQ(path, dir / L"А\\Б\\Ц\\");
  EXPECT_TRUE(IsFolder(dir / L"А\\Б\\Ц"));

  WriteBytes(dir / L"А\\f.txt", "x");
  WriteBytes(dir / L"А\\hidden.sys", "x");
  SetAttributes(dir / L"А\\hidden.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  std::wstring top = dir / L"А";
  // With the clear flag, an existing folder is emptied of all entries, including hidden and system
  // files, and kept.
  EXPECT_TRUE(MakeDirPath(top, true));
  EXPECT_TRUE(IsFolder(dir / L"А"));
  EXPECT_TRUE(Names(dir / L"А\\*").size() == 0) << "the folder is emptied and stays";

  // Relative, root-relative, empty and blank paths are each refused without a message.
  for (const wchar_t* bad : {L"relative", L"\\A", L"", L"   "}) {
    std::wstring p = bad;
    EXPECT_FALSE(MakeDirPath(p, false)) << Utf8(bad);
  }
  EXPECT_TRUE(boxes.Calls.empty());

  // MakeDirs takes a variant array of paths and builds each chain; an empty array succeeds.
  std::vector<rt::Variant> items{rt::Variant(dir / L"m1\\x"), rt::Variant(dir / L"m2")};
  EXPECT_TRUE(MakeDirs(rt::Variant(rt::VariantArray{true, 0, items})));
  EXPECT_TRUE(IsFolder(dir / L"m1\\x") && IsFolder(dir / L"m2"));
  EXPECT_TRUE(MakeDirs(rt::Variant(rt::VariantArray{true, 0, {}})));
  // A value that is not an array fails with one message naming MakeDirs.
  EXPECT_FALSE(MakeDirs(rt::Variant(int32_t{5})));
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"MakeDirs"), std::wstring::npos);
}

TEST(Folders, AFailedCreateAsksRetryOrGivesUpWithTheMessage) {
  tavtest::MessageBoxRecorder boxes(IDCANCEL);
  std::wstring path = L"Z:\\sys\\tav_no_such";
  // IDCANCEL answers the Retry/Cancel question; after it comes a stop message, and the caller's
  // path is cleared to empty.
  EXPECT_FALSE(CreateDirWithMsg(path, false));
  EXPECT_EQ(path, L"");
  ASSERT_EQ(boxes.Calls.size(), 2u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"при создании каталога Z:\\sys\\tav_no_such"), std::wstring::npos);
  // The low four bits of the style select the button set.
  EXPECT_EQ(boxes.Calls[0].Style & 0xF, static_cast<UINT>(MB_RETRYCANCEL));
  EXPECT_EQ(boxes.Calls[1].Text, L"Ошибка при создании каталога Z:\\sys\\tav_no_such");
  EXPECT_EQ(boxes.Calls[1].Style, static_cast<UINT>(MB_ICONSTOP));
  // CreateDir returns false for the same path.
  EXPECT_FALSE(CreateDir(L"Z:\\sys\\tav_no_such"));
}

TEST(Folders, DeleteDirTreeRemovesEveryKindOfFile) {
  TempDir dir;
  const std::wstring root = dir / L"дерево";
  WriteBytes(root + L"\\a.txt", "a");
  WriteBytes(root + L"\\sub\\deeper\\b.txt", "b");
  WriteBytes(root + L"\\sub\\hidden.txt", "h");
  SetAttributes(root + L"\\sub\\hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  std::wstring path = root;
  // Nested, hidden and system files all go, and so does the root folder itself.
  EXPECT_TRUE(DeleteDirTree(path, false));
  EXPECT_FALSE(IsFolder(root));

  std::wstring missing = dir / L"missing";
  // A folder that is not there counts as deleted.
  EXPECT_TRUE(DeleteDirTree(missing, false));
  // An empty path must return without error.
  DeleteDir(L"", false);

  // A file held open keeps its folder: false, the rest is gone.
  WriteBytes(root + L"\\sub\\held.txt", "x");
  WriteBytes(root + L"\\other.txt", "x");
  {
    // While one file stays held, DeleteDirTree returns false; that file and its folders remain,
    // and every other file is gone.
    rt::unique_hfile held = HoldExclusively(root + L"\\sub\\held.txt");
    path = root;
    EXPECT_FALSE(DeleteDirTree(path, false));
  }
  EXPECT_TRUE(FileExists(root + L"\\sub\\held.txt"));
  EXPECT_FALSE(FileExists(root + L"\\other.txt"));
}

TEST(Folders, FolderLinksAreNeverEntered) {
  const std::wstring root = L"C:\\tavlinks\\";
  // The links are created outside this test and must already exist under this root.
  if (!IsFolder(root)) GTEST_SKIP() << "the test set-up made no links (lib.FileOps.links)";
  // Each link must be a reparse point, or the checks below would test ordinary folders.
  for (const wchar_t* link : {L"deltree\\link", L"clear\\link", L"copy\\Src\\Sub\\up"}) {
    const DWORD a = ::GetFileAttributesA(A(root + link).c_str());
    ASSERT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) << Utf8(link);
  }
  tavtest::MessageBoxRecorder boxes;
  // The walks go round the links; whether the link itself can go depends
  // on the platform (Wine 8 cannot remove a Unix link to a folder), and the
  // result says whether the folder went.
  std::wstring path = root + L"deltree";
  // The files behind a link are never deleted. The return value only says whether the folder
  // itself is gone.
  EXPECT_EQ(DeleteDirTree(path, false), !IsFolder(root + L"deltree"));
  EXPECT_FALSE(FileExists(root + L"deltree\\a.txt"));
  path = root + L"clear";
  EXPECT_EQ(ClearDir(path, true, false), Names(root + L"clear\\*").empty());
  // A file reached only through the cleared folder's link keeps its contents.
  EXPECT_EQ(ReadBytes(root + L"elsewhere\\keep.txt"), "keep\n");
  // A link back into the source is left out: the rest is copied, and the
  // copy is not whole.
  path = root + L"copy\\Src";
  // A link pointing back into the source is skipped, so the copy is reported as incomplete, and
  // the linked folder stays empty in the copy.
  EXPECT_FALSE(CopyDir(path, root + L"copy\\Dst"));
  EXPECT_EQ(ReadBytes(root + L"copy\\Dst\\Src\\a.txt"), "a\n");
  EXPECT_TRUE(Names(root + L"copy\\Dst\\Src\\Sub\\*").empty());
  // Any box at all fails the test and shows its text.
  for (const auto& call : boxes.Calls) ADD_FAILURE() << Utf8(call.Text);
}

TEST(Files, DeleteFilesByMaskKillFileAndMoveByCopy) {
  TempDir dir;
  for (const wchar_t* name : {L"a.tmp", L"b.tmp", L"c.txt", L"ro.tmp", L"hid.tmp"}) WriteBytes(dir / name, "x");
  SetAttributes(dir / L"ro.tmp", FILE_ATTRIBUTE_READONLY);
  SetAttributes(dir / L"hid.tmp", FILE_ATTRIBUTE_HIDDEN);
  // The plain delete removes the matching .tmp files but leaves the read-only and hidden ones.
  DeleteFiles(dir / L"*.tmp", false);
  EXPECT_EQ(Names(dir / L"*"), (std::vector<std::wstring>{L"c.txt", L"hid.tmp", L"ro.tmp"}));
  // An empty mask must return without error.
  DeleteFiles(L"", false);

  // KillFile clears the read-only attribute first, so the file can be removed.
  KillFile(dir / L"ro.tmp");
  EXPECT_FALSE(FileExists(dir / L"ro.tmp")) << "a read-only file goes after its attributes are cleared";
  {
    // While the file is held, KillFile leaves it in place without any message.
    rt::unique_hfile held = HoldExclusively(dir / L"c.txt");
    KillFile(dir / L"c.txt");
    EXPECT_TRUE(FileExists(dir / L"c.txt")) << "a held file stays, without a message";
  }

  WriteBytes(dir / L"src.bin", "moved");
  // The move copies to the target and deletes the source.
  MoveFileByCopy(dir / L"src.bin", dir / L"dst.bin");
  EXPECT_FALSE(FileExists(dir / L"src.bin"));
  EXPECT_EQ(ReadBytes(dir / L"dst.bin"), "moved");
  WriteBytes(dir / L"src.bin", "stays");
  // The target folder is missing, so the copy fails and the source is kept.
  MoveFileByCopy(dir / L"src.bin", dir / L"nope\\dst.bin");
  EXPECT_EQ(ReadBytes(dir / L"src.bin"), "stays");
}

TEST(Files, AMoveOntoTheSameFileKeepsItAndTakesOverTheLetterCase) {
  TempDir dir;
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) WriteBytes(dir / name, A(name));
  // These moves name the same file, either exactly, in a different letter case, or through ".\",
  // and the file must survive.
  MoveFileByCopy(dir / L"a.txt", dir / L"a.txt");
  MoveFileByCopy(dir / L"b.txt", dir / L"B.TXT");
  MoveFileByCopy(dir / L"c.txt", dir / L".\\c.txt");
  EXPECT_EQ(Sorted(Names(dir / L"*")), (std::vector<std::wstring>{L"B.TXT", L"a.txt", L"c.txt"}));
  // Each file keeps its own contents (its lower-case name); only b.txt changes its name's case.
  for (const wchar_t* name : {L"a.txt", L"B.TXT", L"c.txt"}) EXPECT_EQ(ReadBytes(dir / name), rt::ToAnsi(rt::LCase(name)));
}

// On the scripting path, only "*" and "?" are wildcards; names containing "#" or brackets match
// only themselves.
TEST(Files, OnlyAsteriskAndQuestionMarkAreWildcardsOfADelete) {
  TempDir dir;
  for (const wchar_t* name : {L"report#1.txt", L"report21.txt", L"report31.txt", L"[ab].txt", L"a.txt", L"b.txt",
                              L"h#1.txt", L"README"})
    WriteBytes(dir / name, "x");
  SetAttributes(dir / L"h#1.txt", FILE_ATTRIBUTE_HIDDEN);
  tavtest::MessageBoxRecorder boxes;
  // A folder path with no file name deletes nothing on either path.
  for (bool fso : {false, true}) {
    // A folder without a file name names no file.
    DeleteFiles(dir.Path(), fso);
  }
  EXPECT_EQ(Names(dir / L"*").size(), 8u);
  // report21 and report31 survive, so "#" is not taken as a digit. a.txt and b.txt survive, so
  // "[ab]" is not taken as a set.
  DeleteFiles(dir / L"report#1.txt", true);
  DeleteFiles(dir / L"[ab].txt", true);
  DeleteFiles(dir / L"h#1.txt", true);
  EXPECT_EQ(Sorted(Names(dir / L"*")),
            (std::vector<std::wstring>{L"README", L"a.txt", L"b.txt", L"report21.txt", L"report31.txt"}));
  // "*.*" is every file, a name without a dot and a hidden one too.
  WriteBytes(dir / L"HIDDENFILE", "x");
  SetAttributes(dir / L"HIDDENFILE", FILE_ATTRIBUTE_HIDDEN);
  // DeleteAllFiles removes names without a dot and hidden files as well.
  DeleteAllFiles(dir.Path(), true);
  EXPECT_EQ(Names(dir / L"*"), std::vector<std::wstring>{});
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(Folders, ClearDirIsTrueOnlyForAnEmptyFolder) {
  TempDir dir;
  const std::wstring folder = dir / L"clear\\";
  // Both paths are run; the second pass writes the same two files again.
  for (bool fso : {false, true}) {
    SCOPED_TRACE(fso);
    WriteBytes(folder + L"held.txt", "x");
    WriteBytes(folder + L"other.txt", "x");
    tavtest::MessageBoxRecorder boxes;
    {
      // While one file is held, both ClearDir and MakeDirPath with clearing report false, and
      // everything but the held file is removed.
      rt::unique_hfile held = HoldExclusively(folder + L"held.txt");
      std::wstring path = folder;
      EXPECT_FALSE(ClearDir(path, true, fso));
      std::wstring made = folder;
      EXPECT_FALSE(MakeDirPath(made, true));
    }
    EXPECT_EQ(Names(folder + L"*"), std::vector<std::wstring>{L"held.txt"});
    // The object names the file it could not delete.
    EXPECT_EQ(boxes.Calls.size(), fso ? 1u : 0u);
    if (fso) {
      EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка при удалении файла " + folder + L"held.txt");
    }
  }
  // A read-only file stays for the plain delete.
  SetAttributes(folder + L"held.txt", FILE_ATTRIBUTE_READONLY);
  // A read-only file also stops the plain ClearDir and DeleteDirTree, until its attribute is
  // cleared.
  std::wstring path = folder;
  EXPECT_FALSE(ClearDir(path, true, false));
  std::wstring tree = folder;
  EXPECT_FALSE(DeleteDirTree(tree, false));
  SetAttributes(folder + L"held.txt", FILE_ATTRIBUTE_NORMAL);
  // path is the same variable used above, passed again once the file can be removed.
  EXPECT_TRUE(ClearDir(path, true, false));
  EXPECT_TRUE(Names(folder + L"*").empty());
}

TEST(Files, DeleteFilesThroughTheScriptingObject) {
  TempDir dir;
  for (const wchar_t* name : {L"a.tmp", L"ro.tmp", L"hid.tmp", L"sys.tmp", L"keep.txt"}) WriteBytes(dir / name, "x");
  SetAttributes(dir / L"ro.tmp", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  SetAttributes(dir / L"hid.tmp", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(dir / L"sys.tmp", FILE_ATTRIBUTE_SYSTEM);
  tavtest::MessageBoxRecorder boxes;
  // The upper-case mask still matches the lower-case names. The read-only, hidden and system .tmp
  // files all go through the scripting object.
  DeleteFiles(dir / L"*.TMP", true);
  EXPECT_TRUE(boxes.Calls.empty());
  // Wine gives every file the archive bit, so the system file goes too.
  EXPECT_EQ(Names(dir / L"*"), (std::vector<std::wstring>{L"keep.txt"}));
  // FolderExistsFso is true for the temp folder and false for a missing one.
  EXPECT_TRUE(FolderExistsFso(dir.Path()));
  EXPECT_FALSE(FolderExistsFso(dir / L"missing"));

  // ClearDir with the object: the top level's files through it.
  WriteBytes(dir / L"sub\\x.txt", "x");
  std::wstring path = dir.Path();
  // With the scripting object and the clear flag, the subfolder and its file go too, so the
  // listing is empty.
  EXPECT_TRUE(ClearDir(path, true, true));
  EXPECT_TRUE(Names(dir / L"*").empty());
}

// An object a call, a property or a collection hands out holds one
// reference, given back with the last variant that holds it; the
// enumerator of a collection (which holds the collection) goes too.
TEST(Files, TheScriptingObjectsGoWithTheLastVariantThatHoldsThem) {
  TempDir dir;
  WriteBytes(dir / L"a.txt", "x");
  // FileSystemObject is created by ProgID and reached only through late-bound calls.
  const rt::AutoRef fso = rt::CreateObject(L"Scripting.FileSystemObject");
  ASSERT_TRUE(fso);
  rt::Variant folder, files, path;
  std::vector<rt::Variant> items;
  ASSERT_TRUE(rt::CallMethod(fso, L"GetFolder", {rt::Variant(dir.Path())}, folder));
  ASSERT_TRUE(rt::GetProperty(rt::AsAutoObject(folder), L"Files", files));
  ASSERT_TRUE(rt::EnumerateItems(rt::AsAutoObject(files), items));
  ASSERT_EQ(items.size(), 1u);
  ASSERT_TRUE(rt::GetProperty(rt::AsAutoObject(items[0]), L"Path", path));
  EXPECT_EQ(rt::CStr(path), dir / L"a.txt");
  // A reference of the test's own to each, the last one when the variants go.
  IDispatch* const held[] = {rt::AsAutoObject(folder)->get(), rt::AsAutoObject(files)->get(),
                             rt::AsAutoObject(items[0])->get()};
  // The test takes one extra reference on each object, so it can read the final count from
  // Release.
  for (IDispatch* object : held) object->AddRef();
  // Clearing the variants and the item list must give back every other reference.
  folder = files = rt::Variant();
  items.clear();
  // Release returning 0 shows the test's reference was the last one, so nothing else still held
  // these objects.
  for (IDispatch* object : held) EXPECT_EQ(object->Release(), 0u);
}

namespace {

// A collection object whose enumerator is an empty object reference.
class CollectionWithoutEnumerator : public IDispatch {
 public:
  // Starts at 1 for the test's own reference. Release never frees the object, because it lives on
  // the test's stack.
  ULONG references = 1;
  // Only IUnknown and IDispatch are offered; every other interface gets E_NOINTERFACE and a null
  // pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IDispatch ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  // Only DISPID_NEWENUM answers, and it returns a VT_UNKNOWN holding null instead of an
  // enumerator.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (id != DISPID_NEWENUM || !result) return DISP_E_MEMBERNOTFOUND;
    V_VT(result) = VT_UNKNOWN;
    V_UNKNOWN(result) = nullptr;
    return S_OK;
  }
};

}  // namespace

TEST(Files, ACollectionWhoseEnumeratorIsNoObjectIsAnAutomationError) {
  CollectionWithoutEnumerator collection;
  // The AutoObject takes over this reference and releases it when it goes.
  collection.AddRef();  // the one the AutoObject takes over
  {
    const rt::AutoRef object = std::make_shared<rt::AutoObject>(&collection);
    std::vector<rt::Variant> items{rt::Variant(1)};
    rt::ClearError();
    // The empty enumerator reference makes EnumerateItems fail with the automation error and clear
    // the pre-filled list.
    EXPECT_FALSE(rt::EnumerateItems(object, items));
    EXPECT_EQ(rt::ErrorState().Number, rt::err::AutomationError);
    EXPECT_TRUE(items.empty());
  }
  // The count is back to 1, so the AutoObject released exactly the reference it took over.
  EXPECT_EQ(collection.references, 1u) << "the AutoObject gave its reference back";
}

TEST(Folders, CopyDirCopiesIntoASubfolderOfTheSameNameAndRefusesItself) {
  TempDir dir;
  WriteBytes(dir / L"Src\\Data\\a.txt", "a");
  WriteBytes(dir / L"Src\\Data\\b.doc", "b");
  WriteBytes(dir / L"Src\\Data\\Sub\\c.doc", "c");
  WriteBytes(dir / L"Src\\Data\\Sub\\Ещё\\d.bin", "d");
  tavtest::MakeDirs(dir / L"Dst");
  tavtest::MessageBoxRecorder boxes(IDCANCEL);
  std::wstring src = dir / L"Src\\Data";
  // The mask filters only the top-level files. Subfolders are copied whole, so c.doc and d.bin
  // arrive while b.doc does not.
  EXPECT_TRUE(CopyDir(src, dir / L"Dst", L"*.TXT"));
  // The caller's source path is rewritten with a trailing backslash.
  EXPECT_EQ(src, dir / L"Src\\Data\\");
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Data\\a.txt"), "a");
  EXPECT_FALSE(FileExists(dir / L"Dst\\Data\\b.doc"));
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Data\\Sub\\c.doc"), "c");
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Data\\Sub\\Ещё\\d.bin"), "d");
  EXPECT_TRUE(boxes.Calls.empty());

  src = dir / L"Src";
  // Copying a folder into itself is refused, and no nested copy is made.
  EXPECT_FALSE(CopyDir(src, dir / L"Src", L"*.*"));
  EXPECT_FALSE(IsFolder(dir / L"Src\\Src"));
  src = dir / L"Src";
  // A target spelled with ".." that leads back into the source is also refused.
  EXPECT_FALSE(CopyDir(src, dir / L"Src\\Data\\..\\Data", L"*.*"));
  EXPECT_FALSE(IsFolder(dir / L"Src\\Data\\Src"));
  // The same folder spelled through another one and in another case.
  src = dir / L"Src";
  // The check also sees through a different letter case and a detour through another folder.
  EXPECT_FALSE(CopyDir(src, dir / L"Dst\\..\\sRC\\Data", L"*.*"));
  EXPECT_FALSE(IsFolder(dir / L"Src\\Data\\Src"));
  // Each refusal raised one box, and the first names CopyDir.
  ASSERT_EQ(boxes.Calls.size(), 3u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"CopyDir"), std::wstring::npos);
  std::wstring root = L"C:";
  // A bare drive is refused as a source.
  EXPECT_FALSE(CopyDir(root, dir.Path()));
}

TEST(Folders, CopyDirTakesStarDotStarAsEveryFile) {
  TempDir dir;
  WriteBytes(dir / L"Src\\README", "r");
  WriteBytes(dir / L"Src\\a.txt", "a");
  WriteBytes(dir / L"Src\\Sub\\Makefile", "m");
  tavtest::MakeDirs(dir / L"Dst");
  std::wstring src = dir / L"Src";
  // "*.*" also takes names without a dot, at every level.
  EXPECT_TRUE(CopyDir(src, dir / L"Dst", L"*.*"));
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Src\\README"), "r");
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Src\\a.txt"), "a");
  EXPECT_EQ(ReadBytes(dir / L"Dst\\Src\\Sub\\Makefile"), "m");
}

// CopyFileChecked returns 0 on success, a negative code for each checked failure, and otherwise
// the error number. The flag decides whether a message is shown.
TEST(Files, CopyFileCheckedCodesTextsAndAWholeTarget) {
  TempDir dir;
  WriteBytes(dir / L"src.bin", "new");
  WriteBytes(dir / L"dst.bin", "a much longer old target");
  tavtest::MessageBoxRecorder boxes;
  // A shorter source replaces a longer target completely.
  EXPECT_EQ(CopyFileChecked(dir / L"src.bin", dir / L"dst.bin", true), 0);
  EXPECT_EQ(ReadBytes(dir / L"dst.bin"), "new");

  // A missing target folder is reported as -3 even when the source is missing too, so the folder
  // is checked first.
  struct Case {
    std::wstring src, dst;
    int16_t code;
    std::wstring text;
  } cases[] = {
      {dir / L"missing.bin", dir / L"x.bin", -2,
       L"Ошибка при копировании: не найден исходный файл " + (dir / L"missing.bin") + L"."},
      {dir / L"nodir\\missing.bin", dir / L"x.bin", -2,
       L"Ошибка при копировании: не найден исходный файл " + (dir / L"nodir\\missing.bin") + L"."},
      {dir / L"missing.bin", dir / L"nodir\\x.bin", -3,
       L"Ошибка при копировании: не найден каталог " + (dir / L"nodir") + L"."},
      {dir / L"src.bin", dir / L"nodir\\x.bin", -3, L"Ошибка при копировании: не найден каталог " + (dir / L"nodir") + L"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.src + L" -> " + c.dst));
    boxes.Calls.clear();
    // Without the flag the same code is returned and no box appears.
    EXPECT_EQ(CopyFileChecked(c.src, c.dst, false), c.code);
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_EQ(CopyFileChecked(c.src, c.dst, true), c.code);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.text);
    EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_ICONSTOP));
  }

  // A source that cannot be read: -5, and the old target stays whole with
  // no temporary file beside it.
  boxes.Calls.clear();
  {
    // A held source gives -5. The old target keeps its contents, and no temporary file appears
    // beside it.
    rt::unique_hfile held = HoldExclusively(dir / L"src.bin");
    EXPECT_EQ(CopyFileChecked(dir / L"src.bin", dir / L"dst.bin", true), -5);
  }
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка при копировании: нет доступа к файлу " + (dir / L"src.bin") + L".");
  EXPECT_EQ(ReadBytes(dir / L"dst.bin"), "new");
  EXPECT_EQ(Names(dir / L"*"), (std::vector<std::wstring>{L"dst.bin", L"src.bin"}));

  // Any other error is its number, with the general text.
  boxes.Calls.clear();
  // Any other failure returns the error number; its text joins the number, both paths and the
  // platform's description.
  EXPECT_EQ(CopyFileChecked(dir / L"src.bin", dir / L"a|b.bin", true), 52);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка 52  при копировании " + (dir / L"src.bin") + L" в " + (dir / L"a|b.bin") +
                                     L":\r\n\r\nBad file name or number\r\n");
  // A target that the listing does not find after the copy: -6.
  boxes.Calls.clear();
  {
    // Only names ending in hidden.bin are hidden; every other listing goes through to
    // FindFirstFileW.
    rt::ScopedHook<rt::detail::FindFirstFn> hide(rt::detail::FindFirst(), [](const wchar_t* p, WIN32_FIND_DATAW* d) {
      if (std::wstring_view(p).ends_with(L"hidden.bin")) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
      }
      return ::FindFirstFileW(p, d);
    });
    // The copy succeeds, but the target then cannot be found, which is reported as -6 with its own
    // text.
    EXPECT_EQ(CopyFileChecked(dir / L"src.bin", dir / L"hidden.bin", true), -6);
  }
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Неизвестная ошибка при копировании из " + (dir / L"src.bin") + L" в " + (dir / L"hidden.bin"));

}

TEST(WorkFolders, TemporaryAndSpecialWorkFoldersAndAbsolutePaths) {
  const std::wstring temp = GetTempPath();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  std::wstring app;
  // With an empty application name, the executable's name is written back. The folder name is a
  // fixed prefix plus that name in upper case, under the temp path.
  EXPECT_EQ(GetTempWorkDir(L"", app), temp + L"KEL_TEST_FILEOPS\\");
  EXPECT_EQ(app, L"test_FileOps");
  app = L"Tav";
  // A subfolder name is appended after the application folder.
  EXPECT_EQ(GetTempWorkDir(L"Sub", app), temp + L"KEL_TAV\\Sub\\");

  tavtest::MessageBoxRecorder boxes;
  std::wstring made;
  // MakeTempWorkDir creates the folder and writes its path to made.
  EXPECT_TRUE(MakeTempWorkDir(L"Работа", true, made, L"TavTest"));
  EXPECT_EQ(made, temp + L"KEL_TAVTEST\\Работа\\");
  EXPECT_TRUE(IsFolder(made));
  EXPECT_TRUE(MakeSpecialWorkDir(CSIDL_PERSONAL, L"", false, made));
  std::wstring documents;
  app.clear();
  EXPECT_EQ(made, GetSpecialWorkDir(CSIDL_PERSONAL, L"", app));
  // The special folder gets the same prefix and upper-cased name as two nested levels.
  EXPECT_TRUE(made.ends_with(L"\\KEL\\TEST_FILEOPS\\")) << Utf8(made);
  EXPECT_TRUE(IsFolder(made));
  EXPECT_TRUE(boxes.Calls.empty());
  // Removes the temporary work folder created above.
  std::wstring del = temp + L"KEL_TAVTEST\\";
  DeleteDirTree(del);

  TempDir dir;
  tavtest::MakeDirs(dir / L"a\\b");
  std::wstring err;
  const std::wstring before = rt::CurDir();
  // The ".." is resolved and a trailing backslash added; the comparison is in upper case, so
  // letter case does not matter. The current directory is left unchanged.
  EXPECT_EQ(rt::UCase(GetAbsoluteDir(dir / L"a\\b\\..", false, err)), rt::UCase(dir / L"a\\"));
  EXPECT_EQ(rt::CurDir(), before);
  // A path that does not exist comes back as given, and err receives a text.
  EXPECT_EQ(GetAbsoluteDir(dir / L"none", false, err), dir / L"none");
  EXPECT_FALSE(err.empty());
}

TEST(NewNames, UniqueStampedAndGuidNames) {
  TempDir dir;
  std::wstring folder = dir / L"names";
  tavtest::MakeDirs(folder);
  // The folder is rewritten with a trailing backslash. The name is "~", the prefix, four digits
  // and the extension: 1 + 3 + 4 + 4 = 12 characters.
  const std::wstring name = GetUniqueFileName(folder, L"exp", L"txt");
  EXPECT_EQ(folder, dir / L"names\\");
  ASSERT_EQ(name.size(), folder.size() + 12) << Utf8(name);
  EXPECT_TRUE(rt::Like(name.substr(folder.size()), L"~exp####.txt"));
  std::wstring missing = dir / L"missing";
  // A missing folder gives an empty name.
  EXPECT_EQ(GetUniqueFileName(missing, L"exp", L"txt"), L"");

  // A full cycle of taken names gives no name, and ends.
  for (int n = 0; n < 10000; ++n) {
    // All 10000 four-digit names for prefix "x" are taken, so the search must stop and return an
    // empty name.
    wchar_t file[32];
    std::swprintf(file, 32, L"~x%04d.t", n);
    rt::unique_hfile(::CreateFileA(A(folder + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  }
  EXPECT_EQ(GetUniqueFileName(folder, L"x", L"t"), L"");
  std::wstring del = folder;
  EXPECT_TRUE(DeleteDirTree(del));

  // The stamp is six two-digit fields joined by dashes. A non-zero number is appended padded to
  // three digits (7 gives 007); wider numbers are kept whole, and 0 appends nothing.
  const std::wstring stamp = GetTimeStampedName(L"backup", 7);
  EXPECT_TRUE(rt::Like(stamp, L"backup-##-##-##-##-##-##-007")) << Utf8(stamp);
  EXPECT_TRUE(rt::Like(GetTimeStampedName(L"", 0), L"##-##-##-##-##-##"));
  EXPECT_TRUE(rt::Like(GetTimeStampedName(L"", 12345), L"##-##-##-##-##-##-12345"));

  std::wstring guid;
  std::wstring d = dir.Path();
  // The first free counter is 001; substr strips "-001.xml" (8 characters) to build the 002 name.
  const std::wstring first = GetNewStampedFileName(d, L"p", L"xml", false, guid);
  EXPECT_TRUE(first.ends_with(L"-001.xml")) << Utf8(first);
  WriteBytes(first, "");
  WriteBytes(first.substr(0, first.size() - 8) + L"-002.xml", "");
  const std::wstring third = GetNewStampedFileName(d, L"p", L"xml", false, guid);
  // The second may tick over; within one second the third is 003.
  EXPECT_TRUE(third.ends_with(L"-003.xml") || third.ends_with(L"-001.xml")) << Utf8(third);
  // With the flag set, a 36-character GUID is returned through guid and used in place of the
  // counter.
  const std::wstring withGuid = GetNewStampedFileName(d, L"p", L"xml", true, guid);
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_TRUE(withGuid.ends_with(L"-" + guid + L".xml")) << Utf8(withGuid);
}

TEST(NewNames, LongPathsOfShortNamesAndFailures) {
  TempDir dir;
  const std::wstring longName = dir / L"Длинное имя файла.text";
  WriteBytes(longName, "x");
  char shortName[MAX_PATH];
  // The platform's short name for the long Cyrillic name is expanded back to the full long path.
  ASSERT_GT(::GetShortPathNameA(A(longName).c_str(), shortName, MAX_PATH), 0u);
  EXPECT_EQ(GetLongPath(rt::FromAnsiZ(shortName)), longName);

  // A path just short of MAX_PATH comes back whole.
  std::wstring deep = dir.Path();
  while (deep.size() < MAX_PATH - 20) deep += L"абвгдежзий\\";
  // Each segment adds 11 characters until the path reaches MAX_PATH - 20, and the path must come
  // back unchanged.
  tavtest::MakeDirs(deep);
  EXPECT_EQ(GetLongPath(deep), deep);

  tavtest::MessageBoxRecorder boxes;
  // For a missing file, the path comes back unchanged and one stop box names GetLongPathNameA and
  // the error.
  EXPECT_EQ(GetLongPath(dir / L"missing.txt"), dir / L"missing.txt");
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка 2 при вызове функции GetLongPathNameA");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_ICONSTOP));
}
