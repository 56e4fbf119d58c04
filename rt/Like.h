// The old run time's Like operator, binary compare: "*" any run of
// characters, "?" one character, "#" one digit, "[abc]" / "[a-z]" one
// character of a set, "[!...]" one character outside it. Callers that want
// to ignore case compare upper-case forms.
#pragma once

#include <string_view>

namespace rt {

bool Like(std::wstring_view text, std::wstring_view pattern);

}  // namespace rt
