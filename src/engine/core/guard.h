#pragma once
// Runs one game call so that a failure in it is logged and the game goes on: a single broken
// component must not take the whole game down.
#include <exception>
#include <string_view>

#include "engine/core/log.h"

namespace velmora::engine::core {

template <typename Fn>
inline void guarded(std::string_view what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    logError("{} failed: {}", what, e.what());
  } catch (...) {
    logError("{} failed with an unknown exception", what);
  }
}

// As guarded, for a component's call: the name is only looked up when something went wrong.
template <typename C, typename Fn>
inline void guardedCall(const C* component, const char* call, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    logError("{}.{} failed: {}", component->typeName(), call, e.what());
  } catch (...) {
    logError("{}.{} failed with an unknown exception", component->typeName(), call);
  }
}

}  // namespace velmora::engine::core
