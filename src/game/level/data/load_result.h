#pragma once
// The outcome of loading one data file: the data, or one line saying what is wrong with it.
#include <optional>
#include <string>

namespace velmora::game::level {

template <class T>
struct LoadResult {
  std::optional<T> value;  // set when the file is good
  std::string error;       // "<file>: <JSON path>: <what was expected>" when it is not

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

}  // namespace velmora::game::level
