// Services: our own test service (tav_test_service) installed in the prefix,
// started, queried, stopped and removed through the service manager.
#include <gtest/gtest.h>
#include <windows.h>

#include "lib/mdlAPIUtils.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

struct Sc {
  SC_HANDLE h;
  explicit Sc(SC_HANDLE handle) : h(handle) {}
  ~Sc() {
    if (h) ::CloseServiceHandle(h);
  }
};

// Whether done() comes true within 10 s: the service manager answers for a
// service's program, which starts, stops and ends in a process of its own.
template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 200; ++i, ::Sleep(50))
    if (done()) return true;
  return false;
}

bool WaitState(const std::string& name, DWORD state) {
  return Eventually([&] {
    SERVICE_STATUS s{};
    return GetServiceStatus(L"", L"", rt::FromAnsi(name), s) && s.dwCurrentState == state;
  });
}

}  // namespace

TEST(Services, OwnServiceStartsRunsStopsAndGoes) {
  const std::string name = "TavTestService" + std::to_string(::GetCurrentProcessId());
  const std::string binary = rt::ToAnsi(L"\"" + tavtest::ExeDir() + L"tav_test_service.exe\"");
  Sc manager(::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_NE(manager.h, nullptr) << ::GetLastError();
  Sc service(::CreateServiceA(manager.h, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                              SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                              binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(service.h, nullptr) << ::GetLastError();

  SERVICE_STATUS status{};
  EXPECT_TRUE(GetServiceStatus(L"", L"", rt::FromAnsi(name), status));
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_FALSE(IsServiceRunning(L"", L"", rt::FromAnsi(name)));

  ASSERT_TRUE(::StartServiceA(service.h, 0, nullptr)) << ::GetLastError();
  EXPECT_TRUE(WaitState(name, SERVICE_RUNNING));
  EXPECT_TRUE(IsServiceRunning(L"", L"", rt::FromAnsi(name)));
  // The service's name in any letter case.
  EXPECT_TRUE(IsServiceRunning(L"", L"", rt::LCase(rt::FromAnsi(name))));
  {
    // Names that the running service's name would answer for, cut at a NUL
    // or through a stand-in letter, are refused.
    tavtest::MessageBoxRecorder boxes;
    const std::wstring running = rt::FromAnsi(name);
    for (const std::wstring& other : {running + std::wstring(1, L'\0') + L"Evil", running + L"中"}) {
      SCOPED_TRACE(Utf8(other));
      boxes.Calls.clear();
      EXPECT_FALSE(IsServiceRunning(L"", L"", other));
      EXPECT_EQ(boxes.Calls.size(), 1u);
      for (const auto& call : boxes.Calls)
        EXPECT_EQ(call.Text, L"Ошибка 123 при выполнении функции OpenService: неверное имя службы");
    }
  }

  SERVICE_STATUS stop{};
  EXPECT_TRUE(::ControlService(service.h, SERVICE_CONTROL_STOP, &stop)) << ::GetLastError();
  EXPECT_TRUE(WaitState(name, SERVICE_STOPPED));
  EXPECT_FALSE(IsServiceRunning(L"", L"", rt::FromAnsi(name)));

  EXPECT_TRUE(::DeleteService(service.h));
  ::CloseServiceHandle(service.h);
  service.h = nullptr;
  // Removed: no longer there, and still no message. The manager removes a
  // deleted service once its program has ended, which may come a moment
  // after the stopped state.
  EXPECT_TRUE(Eventually([&] { return !GetServiceStatus(L"", L"", rt::FromAnsi(name), status); }));
}

TEST(Services, MissingServiceIsFalseWithoutMessage) {
  SERVICE_STATUS status{};
  EXPECT_FALSE(IsServiceRunning(L"", L"", L"TavNoSuchService"));
  EXPECT_FALSE(GetServiceStatus(L"", L"", L"TavNoSuchService", status));
}

TEST(Services, FailuresOfTheManagerAreExplained) {
  tavtest::MessageBoxRecorder boxes;
  // A database name the manager does not know.
  EXPECT_FALSE(IsServiceRunning(L"", L"NoSuchDatabase", L"TavNoSuchService"));
  // A name the manager refuses.
  EXPECT_FALSE(IsServiceRunning(L"", L"", L""));
  ASSERT_EQ(boxes.Calls.size(), 2u);
  for (const auto& call : boxes.Calls) {
    EXPECT_EQ(call.Style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(call.Text.rfind(L"Ошибка ", 0), 0u) << Utf8(call.Text);
  }
  EXPECT_NE(boxes.Calls[0].Text.find(L" при выполнении функции OpenSCManager"), std::wstring::npos)
      << Utf8(boxes.Calls[0].Text);
  EXPECT_NE(boxes.Calls[1].Text.find(L" при выполнении функции OpenService"), std::wstring::npos)
      << Utf8(boxes.Calls[1].Text);
}

TEST(Services, NameThatCannotBeCarriedExactlyIsRefused) {
  // A database name cut at a NUL would open the active database.
  tavtest::MessageBoxRecorder boxes;
  EXPECT_FALSE(IsServiceRunning(L"", std::wstring(L"ServicesActive\0x", 16), L"TavNoSuchService"));
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка 123 при выполнении функции OpenSCManager");
}

TEST(Services, EveryExplanationText) {
  struct Case {
    const wchar_t* call;
    DWORD code;
    const wchar_t* text;
  } cases[] = {
      {L"OpenSCManager", 5, L"Ошибка 5 при выполнении функции OpenSCManager: недостаточно прав для доступа к SCM"},
      {L"OpenSCManager", 1065, L"Ошибка 1065 при выполнении функции OpenSCManager: база данных Базы не существует"},
      {L"OpenSCManager", 87, L"Ошибка 87 при выполнении функции OpenSCManager: указан неверный параметр"},
      {L"OpenSCManager", 123, L"Ошибка 123 при выполнении функции OpenSCManager"},
      {L"OpenService", 5, L"Ошибка 5 при выполнении функции OpenService: недостаточно прав для доступа к службе"},
      {L"OpenService", 6, L"Ошибка 6 при выполнении функции OpenService: неверный дескриптор менеджера служб"},
      {L"OpenService", 123, L"Ошибка 123 при выполнении функции OpenService: неверное имя службы"},
      {L"OpenService", 87, L"Ошибка 87 при выполнении функции OpenService"},
      {L"QueryServiceStatus", 5, L"Ошибка 5 при выполнении функции QueryServiceStatus: недостаточно прав для запроса статуса службы"},
      {L"QueryServiceStatus", 6, L"Ошибка 6 при выполнении функции QueryServiceStatus: неверный дескриптор службы"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::ServiceErrorText(c.call, c.code, L"Базы"), c.text);
}
