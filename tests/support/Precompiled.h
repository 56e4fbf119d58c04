/* The test programs' precompiled header (TAV_FAST_BUILD), with
 * GoogleTest's header after it: the platform's and the standard library's
 * headers that most test programs include, parsed once per build instead of
 * once per program. Every source still includes what it uses, so the tree
 * builds the same without it; and no test program defines a macro before
 * its first include that this header would have to see. */
#if defined(__GNUC__) && !defined(__clang__)
/* First, as when it is force-included without a precompiled header. */
#include "cmake/libstdcxx_warnings.h"
#endif

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <oleauto.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
