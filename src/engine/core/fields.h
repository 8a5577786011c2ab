#pragma once
// Named fields of a component, read by the state dump and by `expect field` in scripts. A
// component lists its published fields once with VELMORA_FIELDS; values are copied out on request.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ref.h"

namespace velmora::engine::core {

using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::string>>;

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void field(std::string_view name, FieldValue value) = 0;

  // Splits the stringised name list of VELMORA_FIELDS and hands each value on.
  template <typename... Values>
  void fields(std::string_view names, const Values&... values) {
    std::size_t pos = 0;
    (field(nextName(names, pos), toFieldValue(values)), ...);
  }

  template <typename V>
  static FieldValue toFieldValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      return v;
    } else if constexpr (std::is_enum_v<V>) {
      return static_cast<std::int64_t>(v);
    } else if constexpr (std::is_integral_v<V>) {
      return static_cast<std::int64_t>(v);
    } else if constexpr (std::is_floating_point_v<V>) {
      return static_cast<double>(v);
    } else if constexpr (std::is_convertible_v<V, std::string_view>) {
      return std::string(std::string_view(v));
    } else if constexpr (requires { v.component()->name(); }) {
      // A reference through an interface shows the name of the component's object.
      if (auto* c = v.component()) return std::string(nameOf(*c));
      return std::monostate{};
    } else if constexpr (requires {
                           v.get();
                           v.get()->name();
                         }) {
      // A reference to an object or component shows the name of its object.
      if (auto* p = v.get()) return std::string(nameOf(*p));
      return std::monostate{};
    } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
      return v;
    } else if constexpr (requires { v.size(); }) {
      return static_cast<std::int64_t>(v.size());
    } else {
      static_assert(sizeof(V) == 0, "field type not supported by VELMORA_FIELDS");
    }
  }

 private:
  template <typename P>
  static std::string_view nameOf(const P& p) {
    return p.name();
  }
  static std::string_view nextName(std::string_view names, std::size_t& pos);
};

}  // namespace velmora::engine::core

// Lists a component's published fields by their own names: VELMORA_FIELDS(countWatchAds, countWinGame)
#define VELMORA_FIELDS(...) \
  void exposeFields(::velmora::engine::core::FieldSink& sink) const override { sink.fields(#__VA_ARGS__, __VA_ARGS__); }

// A derived component's list: the base's published fields first, then its own. One list per class,
// so a field the base declares is listed once, by the base: VELMORA_FIELDS_OF(LevelRunManager, AICar)
#define VELMORA_FIELDS_OF(Base, ...)                                           \
  void exposeFields(::velmora::engine::core::FieldSink& sink) const override { \
    Base::exposeFields(sink);                                                  \
    sink.fields(#__VA_ARGS__, __VA_ARGS__);                                    \
  }
