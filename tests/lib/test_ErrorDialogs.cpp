/*
 * Tests the error dialogs: the plain Abort/Retry/Ignore question, file error wording, Russian
 * texts for database lock errors, the separate message box for a busy database, and the
 * out-of-memory check. Lock texts are built from quoted table, user and machine names found in an
 * error description, falling back to the error state's description. tavtest::MessageBoxRecorder
 * answers the system box, and OwnBoxRecorder answers the mdlMsgBox box, so each test can tell
 * which box was used. Answers map to results 3 (Abort or Cancel), 4 (Retry) and 5 (Ignore); the
 * fixture clears the error state after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "support/TestSupport.h"
#include "ui/mdlErrorHandle_DbDialogs.h"
#include "ui/mdlMsgBox.h"

using namespace mdlErrorHandle;

namespace {

// Answers the system's own message box and records what it was asked to show.
struct OwnBoxRecorder {
  // Calls is declared before guard, so it exists before the answerer starts recording into it and
  // is destroyed after the answerer is removed.
  explicit OwnBoxRecorder(int32_t answer)
      : guard([this, answer](const mdlMsgBox::MessageBoxCall& call) {
          Calls.push_back(call);
          return mdlMsgBox::MessageBoxAnswer{answer, false};
        }) {}
  std::vector<mdlMsgBox::MessageBoxCall> Calls;
  mdlMsgBox::ScopedMessageBoxAnswerer guard;
};

const std::wstring kBusy =
    L"Операцию сейчас выполнить невозможно, база данных занята.\r\n"
    L" Попробуйте нажать 'Повтор' через несколько секунд.";
// Description in the engine's wording, with quoted table, user and machine.
const std::wstring kLockedByAdmin = L"The table 'Orders' is locked by user 'Admin' on machine 'PC1'.";

class ErrorDialogs : public ::testing::Test {
 protected:
  void TearDown() override { rt::ClearError(); }
};

}  // namespace

// The box style depends only on allowIgnore, Cancel counts as Abort (3), and the error state is
// read but never cleared.
TEST_F(ErrorDialogs, AskErrorActionAsksThePlainBoxAndFoldsCancelIntoAbort) {
  const struct {
    bool allowIgnore;
    int answer;
    int32_t result;
    UINT style;
  } cases[] = {
      {true, IDABORT, 3, 274}, {true, IDRETRY, 4, 274}, {true, IDIGNORE, 5, 274},
      {true, IDCANCEL, 3, 274}, {false, IDRETRY, 4, 21}, {false, IDCANCEL, 3, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowIgnore << " " << c.answer);
    rt::RaiseError(70, L"Отказано в доступе");
    tavtest::MessageBoxRecorder box(c.answer);
    EXPECT_EQ(AskErrorAction(L"при копировании файла", c.allowIgnore), c.result);
    ASSERT_EQ(box.Calls.size(), 1u);
    EXPECT_EQ(box.Calls[0].Text, L"Ошибка 70 при копировании файла:\r\n\r\nОтказано в доступе\r\n");
    EXPECT_EQ(box.Calls[0].Style, c.style);
    EXPECT_EQ(box.Calls[0].Caption, L"TavBeforeInstall");
    EXPECT_EQ(rt::ErrorState().Number, 70) << "the error state is only read";
  }
  rt::RaiseError(70, L"Отказано в доступе");
  tavtest::MessageBoxRecorder box(IDRETRY);
  // A third argument replaces the error's description in the text.
  AskErrorAction(L"где", false, L"Своё описание");
  EXPECT_EQ(box.Calls.at(0).Text, L"Ошибка 70 где:\r\n\r\nСвоё описание\r\n");
}

TEST_F(ErrorDialogs, AskFileErrorActionShowsTheFileErrorText) {
  tavtest::MessageBoxRecorder box(IDRETRY);
  rt::RaiseError(76, L"Path not found");
  // Error 76 gets the file error wording, while error 5 has none and keeps the platform's
  // description. The style follows allowIgnore, as in the plain question.
  EXPECT_EQ(AskFileErrorAction(L"в функции CopyFile", true), 4);
  rt::RaiseError(5, L"Invalid procedure call");
  EXPECT_EQ(AskFileErrorAction(L"в функции CopyFile", false), 4);
  ASSERT_EQ(box.Calls.size(), 2u);
  EXPECT_EQ(box.Calls[0].Text, L"Ошибка 76 в функции CopyFile:\r\n\r\nПуть не найден.\r\n");
  EXPECT_EQ(box.Calls[0].Style, 274u);
  EXPECT_EQ(box.Calls[1].Text, L"Ошибка 5 в функции CopyFile:\r\n\r\nInvalid procedure call\r\n")
      << "no file error: the platform's description";
  EXPECT_EQ(box.Calls[1].Style, 21u);
}

TEST_F(ErrorDialogs, LockTextsOverTheWholeTable) {
  const std::wstring who = L" пользователем 'Admin' на компьютере 'PC1'";
  const struct {
    int32_t number;
    std::wstring text;
  } locks[] = {
      {3008, L"Таблица Orders заблокирована" + who},
      {3009, L"Таблица Orders заблокирована" + who},
      {3189, L"Таблица Orders заблокирована" + who},
      {3212, L"Таблица Orders заблокирована" + who},
      {3261, L"Таблица Orders заблокирована" + who},
      {3262, L"Таблица Orders заблокирована" + who},
      {3045, L"База данных заблокирована другим процессом"},
      {3050, L"База данных заблокирована другим процессом"},
      {3186, L"Сохранение невозможно; данные заблокированы" + who},
      {3187, L"Чтение невозможно; данные заблокированы" + who},
      {3188, L"Обновление невозможно; данные заблокированы другим процессом на этом компьютере"},
      {3197, L"Обновление невозможно; данные заблокированы" + who},
      {3218, L"Обновление невозможно; данные заблокированы" + who},
      {3260, L"Обновление невозможно; данные заблокированы" + who},
      {3356, L"База данных открыта" + who},
  };
  // Each lock number maps to a wording, and user and machine are appended when the description
  // names them. The number and description are taken from the error state and written back.
  for (const auto& lock : locks) {
    SCOPED_TRACE(lock.number);
    rt::RaiseError(lock.number, kLockedByAdmin);
    std::wstring text, description;
    int32_t number = 0;
    ASSERT_TRUE(GetDbLockErrorText(text, number, description));
    EXPECT_EQ(text, lock.text);
    EXPECT_EQ(number, lock.number) << "taken from the error state and written back";
    EXPECT_EQ(description, kLockedByAdmin);
  }
  // Not lock errors: other numbers of the engine's range and numbers outside it.
  for (int32_t number : {2999, 3000, 3010, 3190, 3357, 3700, 3701, 70}) {
    // Non-lock numbers, inside the engine's range or outside it, give false and leave text
    // unchanged.
    SCOPED_TRACE(number);
    rt::RaiseError(number, kLockedByAdmin);
    std::wstring text = L"(as it was)", description;
    int32_t n = 0;
    EXPECT_FALSE(GetDbLockErrorText(text, n, description));
    EXPECT_EQ(text, L"(as it was)");
  }
}

// Only the parts the description names appear. An unnamed table leaves a double space, keywords
// match regardless of case, quoted values are trimmed, and an unclosed quote names nothing.
TEST_F(ErrorDialogs, LockTextsNameOnlyWhatTheDescriptionNames) {
  const struct {
    int32_t number;
    const wchar_t* description;
    const wchar_t* text;
  } cases[] = {
      {3356, L"Database is already opened", L"База данных открыта"},
      {3008, L"Table is locked", L"Таблица  заблокирована"},
      {3045, L"locked by user 'Admin'", L"База данных заблокирована другим процессом"},
      {3187, L"USER 'Иванов' on Machine ' PC1 '",
       L"Чтение невозможно; данные заблокированы пользователем 'Иванов' на компьютере 'PC1'"},
      {3186, L"locked on machine 'PC7'", L"Сохранение невозможно; данные заблокированы на компьютере 'PC7'"},
      {3186, L"locked by user 'Admin", L"Сохранение невозможно; данные заблокированы"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    rt::RaiseError(c.number, c.description);
    std::wstring text, description;
    int32_t number = 0;
    ASSERT_TRUE(GetDbLockErrorText(text, number, description));
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(ErrorDialogs, AGivenErrorIsWordedFromItsOwnDescription) {
  // The table, like the user and the computer, comes from the description
  // handed in, not from an unrelated error in the error state.
  rt::RaiseError(3008, L"table 'Другая' locked by user 'Кто-то'");
  std::wstring text, description = L"table 'Orders' locked by user 'Admin'";
  // Number and description are handed in together, so the error state is ignored.
  int32_t number = 3009;
  ASSERT_TRUE(GetDbLockErrorText(text, number, description));
  EXPECT_EQ(text, L"Таблица Orders заблокирована пользователем 'Admin'");
  // A number with no description takes the error state's description.
  description.clear();
  ASSERT_TRUE(GetDbLockErrorText(text, number, description));
  EXPECT_EQ(text, L"Таблица Другая заблокирована пользователем 'Кто-то'");
  EXPECT_EQ(description, L"table 'Другая' locked by user 'Кто-то'");
}

// The value is the first quoted text after the keyword. The keyword matches regardless of case and
// the value is trimmed; a missing keyword, a keyword after the quotes, an unclosed quote or empty
// quotes give "".
TEST_F(ErrorDialogs, QuotedValuesAfterAKeyword) {
  const struct {
    const wchar_t* description;
    const wchar_t* keyword;
    const wchar_t* value;
  } cases[] = {
      {L"by user 'Admin' on machine 'PC1'", L"user", L"Admin"},
      {L"by user 'Admin' on machine 'PC1'", L"MACHINE", L"PC1"},
      {L"user'  a b  '", L"user", L"a b"},
      {L"no keyword here 'x'", L"user", L""},
      {L"'x' then user", L"user", L""},
      {L"user 'unclosed", L"user", L""},
      {L"user ''", L"user", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.description));
    EXPECT_EQ(ExtractQuotedValue(c.description, c.keyword), c.value);
  }
  rt::RaiseError(3260, kLockedByAdmin);
  std::wstring description;
  // An empty description is first filled from the error state, and the caller sees the filled
  // text.
  EXPECT_EQ(GetQuotedValue(L"machine", description), L"PC1");
  EXPECT_EQ(description, kLockedByAdmin) << "an empty description is filled from the error state";
  description = L"user 'Own'";
  EXPECT_EQ(GetQuotedValue(L"user", description), L"Own");
}

TEST_F(ErrorDialogs, AskDbLockRetryShowsTheBusyTextWithDetails) {
  for (int32_t answer : {mdlMsgBox::mbCancel, mdlMsgBox::mbRetry}) {
    SCOPED_TRACE(answer);
    rt::RaiseError(3260, kLockedByAdmin);
    OwnBoxRecorder box(answer);
    // For a lock error the own box shows the busy text, with the worded error as details; Cancel
    // gives 3 and Retry 4. The error state stays set.
    EXPECT_EQ(AskDbLockRetry(L"при записи"), answer == mdlMsgBox::mbCancel ? 3 : 4);
    ASSERT_EQ(box.Calls.size(), 1u);
    const mdlMsgBox::MessageBoxCall& call = box.Calls[0];
    EXPECT_EQ(call.sMainInfo, kBusy);
    EXPECT_EQ(call.iStyle, 53);
    EXPECT_TRUE(call.bShowAddInfo);
    EXPECT_EQ(call.sAddInfoCaption, L"Сведения");
    EXPECT_EQ(call.sAddInfo,
              L"Ошибка 3260 при записи:\r\n\r\nОбновление невозможно; данные заблокированы "
              L"пользователем 'Admin' на компьютере 'PC1'");
    EXPECT_EQ(call.mbAddInfoModalResult, 0);
    EXPECT_EQ(call.lAddInfoHelpTopicId, 0);
    EXPECT_FALSE(call.bCheckBoxVisible);
    EXPECT_EQ(call.sCheckBoxCaption, L"");
    EXPECT_EQ(call.sDlgCaption, L"") << "the program's title";
    EXPECT_FALSE(call.bAutoHide);
    EXPECT_EQ(call.lAutoHideSeconds, 60);
    EXPECT_EQ(call.sAddInfoToolTip, L"");
    EXPECT_EQ(call.sAddInfo2Caption, L"");
    EXPECT_EQ(call.sAddInfo2ToolTip, L"");
    EXPECT_EQ(call.mbAddInfo2ModalResult, 0);
    EXPECT_EQ(rt::ErrorState().Number, 3260);
  }
  // For non-lock numbers, including 3100 inside the engine's range, the result is 0 and no box
  // appears.
  for (int32_t number : {2999, 3701, 3100}) {
    SCOPED_TRACE(number);
    rt::RaiseError(number, kLockedByAdmin);
    OwnBoxRecorder box(mdlMsgBox::mbRetry);
    EXPECT_EQ(AskDbLockRetry(L"при записи"), 0);
    EXPECT_TRUE(box.Calls.empty()) << "nothing shown";
  }
}

TEST_F(ErrorDialogs, AskDbErrorActionOffersSkippingOrAsksTheGeneralQuestion) {
  {
    rt::RaiseError(3186, kLockedByAdmin);
    OwnBoxRecorder box(mdlMsgBox::mbIgnore);
    // A lock error goes to the own box, whose style follows allowIgnore as in the plain question.
    EXPECT_EQ(AskDbErrorAction(L"при сохранении", true), 5);
    ASSERT_EQ(box.Calls.size(), 1u);
    EXPECT_EQ(box.Calls[0].iStyle, 274);
    EXPECT_EQ(box.Calls[0].sMainInfo, kBusy);
    EXPECT_EQ(box.Calls[0].sAddInfo,
              L"Ошибка 3186 при сохранении:\r\n\r\nСохранение невозможно; данные заблокированы "
              L"пользователем 'Admin' на компьютере 'PC1'");
  }
  {
    rt::RaiseError(3045, kLockedByAdmin);
    OwnBoxRecorder box(mdlMsgBox::mbCancel);
    EXPECT_EQ(AskDbErrorAction(L"при открытии", false), 3);
    ASSERT_EQ(box.Calls.size(), 1u);
    EXPECT_EQ(box.Calls[0].iStyle, 21);
  }
  {
    // A non-lock engine error falls back to the plain system question, and the own box stays
    // unused.
    rt::RaiseError(3701, L"Some engine error");
    OwnBoxRecorder own(mdlMsgBox::mbRetry);
    tavtest::MessageBoxRecorder plain(IDIGNORE);
    EXPECT_EQ(AskDbErrorAction(L"при открытии", true), 5);
    EXPECT_TRUE(own.Calls.empty());
    ASSERT_EQ(plain.Calls.size(), 1u);
    EXPECT_EQ(plain.Calls[0].Text, L"Ошибка 3701 при открытии:\r\n\r\nSome engine error\r\n");
    EXPECT_EQ(plain.Calls[0].Style, 274u);
  }
}

TEST_F(ErrorDialogs, CheckOutOfMemoryOnlyForError7) {
  {
    // Only error 7 shows the memory box and returns true; error 5 returns false silently.
    rt::RaiseError(7);
    tavtest::MessageBoxRecorder box;
    EXPECT_TRUE(CheckOutOfMemory());
    ASSERT_EQ(box.Calls.size(), 1u);
    EXPECT_EQ(box.Calls[0].Text,
              L"Недостаточно памяти для открытия окна.\r\n"
              L"Закройте одно или несколько окон и повторите операцию");
    EXPECT_EQ(box.Calls[0].Style, 16u);
    EXPECT_EQ(box.Calls[0].Caption, L"TavBeforeInstall");
  }
  {
    rt::RaiseError(5);
    tavtest::MessageBoxRecorder box;
    EXPECT_FALSE(CheckOutOfMemory());
    EXPECT_TRUE(box.Calls.empty());
  }
  EXPECT_EQ(GetDbBusyText(), kBusy);
}
