// The library's one idiom for a process-wide replaceable behaviour (a hook):
// a slot reached through a function that returns a reference to its static
// value, empty for the platform's own behaviour, replaced for a while by
// ScopedHook. Tests put their answerers and seams in this way.
#pragma once

#include <utility>

namespace rt {

// Puts a replacement into a process-wide hook for as long as the guard
// lives, and the previous one back afterwards; guards nest.
template <typename Hook>
class ScopedHook {
 public:
  ScopedHook(Hook& slot, Hook replacement)
      : slot_(slot), previous_(std::exchange(slot, std::move(replacement))) {}
  ~ScopedHook() { slot_ = std::move(previous_); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  Hook& slot_;
  Hook previous_;
};

}  // namespace rt
