#include <windows.h>

#include "main/mdlMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  mdlMain::Main();
  return 0;
}
