/* Force-included before every C++ source of the tree (cmake/TavTargets.cmake).
 *
 * GCC 12 reports false positives from inside libstdc++'s own string and
 * variant code once it has inlined it into ours: -Wrestrict on the memcpy of
 * std::string's assignment and concatenation with short literals (GCC bug
 * 105329), and -Wmaybe-uninitialized on the buffer of a std::string that is
 * moved into a std::variant or destroyed in an aggregate. GCC matches a
 * diagnostic against the pragmas at the place it is reported, which for these
 * is inside the two headers; so ignoring the two warnings around their first
 * inclusion silences exactly these reports and leaves both warnings on for
 * every line of our own. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <string>
#include <variant>
#pragma GCC diagnostic pop
