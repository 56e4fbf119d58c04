// The anchor of the start-up benchmark: a program that does nothing, built
// by the same toolchain with the same options as TavBeforeInstall.exe.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
