/*
 * Turns floats and colors into JSON values, a color's channels going through the same conversion
 * as a single float does.
 */
#include "platform/field_visitor.h"

#include <cmath>

#include "platform/float_text.h"

namespace platform {

FieldJson FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  return ShortestDouble(f);
}

FieldJson ColorJson(const Color& c) {
  FieldJson o = FieldJson::object();
  o["r"] = FloatJson(c.r);
  o["g"] = FloatJson(c.g);
  o["b"] = FloatJson(c.b);
  o["a"] = FloatJson(c.a);
  return o;
}

}  // namespace platform
