#pragma once
// How a manager shows its own fields to tools (the print and set commands of game scripts).
// Each manager lists its fields once, by name, in a static Describe(FieldVisitor<M>&) defined
// next to it; a tool walks that list once to build its table of paths. Nothing here runs
// while the game plays.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

using FieldJson = nlohmann::ordered_json;

// A scene thing a field points at: an object or one of its components (null for none).
using ThingRef = std::variant<GameObject*, Component*>;

template <typename T>
ThingRef ThingOf(T* p) {
  if constexpr (std::is_same_v<T, GameObject>)
    return p;
  else
    return static_cast<Component*>(p);
}

// The JSON number whose shortest form is the float's shortest form (0.7f shows as 0.7); null
// for an infinity or NaN, which JSON cannot hold.
FieldJson FloatJson(float f);
// {"r","g","b","a"}
FieldJson ColorJson(const Color& c);

// Receives the fields of a manager of type M, in the order the manager lists them.
template <typename M>
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // A flag, integer or number: shown as itself, and settable.
  virtual void operator()(std::string_view name, bool M::*field) = 0;
  virtual void operator()(std::string_view name, int32_t M::*field) = 0;
  virtual void operator()(std::string_view name, int64_t M::*field) = 0;
  virtual void operator()(std::string_view name, float M::*field) = 0;
  // A scene thing the manager points at, shown as that thing; read only.
  template <typename T>
  void operator()(std::string_view name, T* M::*field) {
    Thing(name, [field](M& m) { return ThingOf(m.*field); });
  }
  // A vector or array of scene things, read as NAME[I].
  template <typename C>
  void List(std::string_view name, C M::*field) {
    Things(
        name, [field](M& m) { return static_cast<size_t>((m.*field).size()); },
        [field](M& m, size_t i) { return ThingOf((m.*field)[i]); });
  }

  // A scene thing found when read; read only.
  virtual void Thing(std::string_view name, std::function<ThingRef(M&)> get) = 0;
  // A list of scene things found when read: its length and its element I.
  virtual void Things(std::string_view name, std::function<size_t(M&)> size,
                      std::function<ThingRef(M&, size_t)> get) = 0;
  // A value computed when read; read only unless `set` is given (which returns what is
  // wrong with the value, or empty).
  virtual void Derived(std::string_view name, std::function<FieldJson(M&)> get,
                       std::function<std::string(M&, const FieldJson&)> set = {}) = 0;
  // A list of computed read-only values: its length and its element I.
  virtual void DerivedList(std::string_view name, std::function<size_t(M&)> size,
                           std::function<FieldJson(M&, size_t)> get) = 0;
};

}  // namespace platform
