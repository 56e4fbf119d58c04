// The floor of the start-up benchmark: a program that only loads the shell
// library, which the lookup of the common program files folder needs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::LoadLibraryA("shell32.dll");
  return 0;
}
