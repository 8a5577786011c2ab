#pragma once
// The values a run of the app keeps in static fields (the registered `instance` of a scene's
// manager, the process-wide control and quality settings, listeners): each one registers, where
// it is declared, how it goes back to its start value, and resetRunStatics() resets them all. A
// new run of the app (a restart, each test) starts afresh without a hand-kept list.
#include <functional>

namespace velmora::engine::core {

// Adds a reset; always true, so it can initialise a static flag beside the field it resets.
bool registerRunStatic(std::function<void()> reset);
// Runs every registered reset, in registration order.
void resetRunStatics();

}  // namespace velmora::engine::core

// Declares, beside a static field of a class or namespace, that a new run resets it to `initial`:
//   static inline core::Ref<IngameManager> instance;
//   VELMORA_RUN_STATIC(instance, nullptr);
#define VELMORA_RUN_STATIC(field, initial)               \
  static inline const bool field##RunStaticRegistered_ = \
      ::velmora::engine::core::registerRunStatic([] { field = initial; })
