/*
 * Names the program, runs its one pre-install pass, then returns 0.
 */
#include <windows.h>

#include "main/mdlMain.h"
#include "rt/App.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  rt::SetAppTitle(L"TavBeforeInstall");
  mdlMain::Main();
  return 0;
}
