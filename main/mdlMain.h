// The pre-install program: makes sure the installed product's distribution
// folder holds the shared assembly, then ends.
#pragma once

#include <string>

namespace mdlMain {

// The program's one pass.
void Main();
void SaveCurrentDir();
void RestoreCurrentDir();

}  // namespace mdlMain
