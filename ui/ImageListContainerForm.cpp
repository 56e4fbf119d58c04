/*
 * Keeps one hidden form that supplies the program's shared image lists and hand cursor. Instance
 * hands out a function-static object, and every accessor first calls EnsureLoaded, whose Load runs
 * Form_Load. Form_Load fills both lists from the executable's resources, whose names are the key
 * arrays with a prefix, and loads the cursor. Form_Unload drops the lists and forgets the cursor,
 * so the next accessor call loads them again.
 */
#include "ui/ImageListContainerForm.h"

#include "rt/Handles.h"
#include "rt/Text.h"

// Each key names the bitmap resource "ILB_" + key, and the list is filled in this order.
const std::array<std::wstring_view, 64> ImageListContainerForm::MenuBitmapKeys = {
    L"WARNING", L"WARNING_WITH_SPEC_SIGN_1", L"INFO", L"INFO_WITH_SPEC_SIGN_1", L"AUTOSAVE",
    L"RESTORE", L"CALCULATOR", L"CALENDAR", L"CALENDAR_SMALL", L"DATETIME", L"TIME", L"TIME_WAIT",
    L"TIME_EXCLAMATION", L"COPY", L"CUT", L"PASTE", L"COPYFROMARC", L"COPYFROMGTD",
    L"COPYFROMSPEC", L"COPY_TABLE", L"CUT_TABLE", L"PASTE_TABLE", L"KELFINANCE", L"TOGTD",
    L"FROMGTD", L"NEWFROMGTD", L"NEWFROMSPEC", L"DB", L"DBRESTORE", L"DBRESERVE", L"DB_EAD",
    L"DB_EAD_INVALID", L"DB_WAIT", L"DB_GRAY_WAIT", L"PLANNER", L"CLASSIF", L"RENAME", L"EDIT",
    L"EDIT_DELETED", L"EDIT_ERR", L"EDIT_ERR_2", L"EDIT_WARN", L"ELTAV_CANCEL", L"ELTAV_QUERY",
    L"ELTAV_OPEN", L"ELTAV_SEND", L"EMPTY", L"EXIT", L"FILTER", L"CANCELFILTER", L"CLOSED_FOLDER",
    L"CLOSED_FOLDER_DELETED", L"CLOSED_FOLDER_ERR", L"CLOSED_FOLDER_USER", L"CLOSED_FOLDER_LOCK",
    L"CLOSED_FOLDER_UNUSED", L"OPENED_FOLDER", L"OPENED_FOLDER_DELETED", L"OPENED_FOLDER_ERR",
    L"OPENED_FOLDER_USER", L"NEWFOLDER", L"DELETEFOLDER", L"OPENED_FOLDER_UNUSED", L"XMLDOC",
};

const std::array<std::wstring_view, 64> ImageListContainerForm::IconKeys = {
    L"XMLDoc", L"AnyDoc", L"Calculator", L"Calendar", L"Currency", L"CardTS", L"DatabaseSave",
    L"DatabaseSearch", L"Delete", L"Design", L"Dictionary", L"DocList", L"DTS1", L"DTS1D", L"DTS2",
    L"DTS2D", L"FolderSearch", L"FromExcel", L"GTD", L"GTDD", L"GTDCargoList", L"DT", L"DTD",
    L"TD", L"TDD", L"KTCD", L"KTC", L"Handshake", L"KDT", L"KDTD", L"KDTSummary", L"Help",
    L"Information", L"InternetDownload", L"Invoice", L"Letter", L"MailSendAndReceive",
    L"MailSendAndReceiveError", L"MailSendAndReceiveSigning", L"MailSendAndReceiveMailing",
    L"MailSendAndReceive_2", L"MailSendAndReceiveError_2", L"MailSendAndReceiveMailing_2",
    L"Minus", L"New", L"Open", L"PackingList", L"Passport", L"Specification", L"PreviewDisk",
    L"Pril6", L"Print", L"SaveAs", L"Search", L"Sum", L"Table", L"Templates", L"TextDoc",
    L"TextDocCalc", L"Tir6", L"Tools", L"WriteToDisk", L"Contact", L"DateTime",
};

ImageListContainerForm::ImageListContainerForm() : Form("ImageListContainerForm", {0, 0, 6405, 660}) {
  SetCaption(L"Form1");
  SetShowInTaskbar(false);
  lblMouseIconStorage_Hand.SetCaption(L"Хранилище для MouseIcon = Hand");
  lblMouseIconStorage_Hand.SetVisible(false);
}

ImageListContainerForm::~ImageListContainerForm() = default;

ImageListContainerForm& ImageListContainerForm::Instance() {
  static ImageListContainerForm form;
  return form;
}

void ImageListContainerForm::EnsureLoaded() {
  if (!IsLoaded()) Load();
}

forms::ImageList& ImageListContainerForm::ImageListMenuBitmaps() {
  EnsureLoaded();
  // A list still absent after loading is made empty at ImageSize, so callers always get a list.
  if (!menuBitmaps_) menuBitmaps_ = std::make_unique<forms::ImageList>(ImageSize, ImageSize);
  return *menuBitmaps_;
}

forms::ImageList& ImageListContainerForm::ImageListIcons() {
  EnsureLoaded();
  if (!icons_) icons_ = std::make_unique<forms::ImageList>(ImageSize, ImageSize);
  return *icons_;
}

HCURSOR ImageListContainerForm::HandCursor() {
  EnsureLoaded();
  return handCursor_;
}

void ImageListContainerForm::Form_Load() {
  // A null module name gives the executable's own module, so the resources are looked up in the
  // program file itself.
  HINSTANCE module = ::GetModuleHandleA(nullptr);
  // The pictures keep their transparency: the lists draw them over any
  // ground, and hand them out on the ground a control needs.
  menuBitmaps_ = std::make_unique<forms::ImageList>(ImageSize, ImageSize);
  for (std::wstring_view key : MenuBitmapKeys) {
    // For example, the key L"COPY" becomes the resource name "ILB_COPY".
    const std::string name = "ILB_" + rt::ToAnsi(key);
    const rt::unique_hbitmap bitmap(
        static_cast<HBITMAP>(::LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // A missing resource is skipped without error, so a list can hold fewer than 64 pictures.
    if (bitmap) menuBitmaps_->AddBitmap(std::wstring(key), bitmap.get());
  }
  icons_ = std::make_unique<forms::ImageList>(ImageSize, ImageSize);
  for (std::wstring_view key : IconKeys) {
    const std::string name = "ILI_" + rt::ToAnsi(key);
    const rt::unique_hicon icon(
        static_cast<HICON>(::LoadImageA(module, name.c_str(), IMAGE_ICON, ImageSize, ImageSize, 0)));
    if (icon) icons_->AddIcon(std::wstring(key), icon.get());
  }
  // LR_SHARED leaves the handle owned by the system, so it must never be destroyed; a missing
  // resource leaves nullptr.
  handCursor_ = static_cast<HCURSOR>(
      ::LoadImageA(module, "HAND_CURSOR", IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

void ImageListContainerForm::Form_Unload(bool&) {
  menuBitmaps_.reset();
  icons_.reset();
  // The shared cursor is only forgotten, not destroyed.
  handCursor_ = nullptr;
}
