/*
 * Converts a message argument to the type a handler asks for. Each conversion tests which
 * alternative the variant holds and returns nothing when no rule fits, which lets the caller
 * report the argument through describe.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {
// The whole text must be a number: "1.5" passes, "1.5x" does not.
std::optional<float> parseFloat(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return f;
}
// Default stream formatting keeps six significant digits, so 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06".
std::string floatText(float f) {
  std::ostringstream o;
  o << f;
  return o.str();
}
}  // namespace

std::optional<int> Value::asInt() const {
  if (auto p = std::get_if<int>(&v_)) return *p;
  if (auto p = std::get_if<float>(&v_)) {
    // Infinity and NaN have no integer form. Finite values lose their fraction, so -2.7 becomes
    // -2.
    if (!std::isfinite(*p)) return std::nullopt;
    return static_cast<int>(std::trunc(*p));
  }
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1 : 0;
  if (auto p = std::get_if<std::string>(&v_)) {
    int out = 0;
    auto r = std::from_chars(p->data(), p->data() + p->size(), out);
    // Both tests are needed: the first rejects non-numbers and overflow, the second leftovers, as
    // in "4.2", where parsing stops at the dot.
    if (r.ec == std::errc() && r.ptr == p->data() + p->size()) return out;
  }
  return std::nullopt;
}

std::optional<float> Value::asFloat() const {
  if (auto p = std::get_if<float>(&v_)) return *p;
  if (auto p = std::get_if<int>(&v_)) return static_cast<float>(*p);
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1.0f : 0.0f;
  if (auto p = std::get_if<std::string>(&v_)) return parseFloat(*p);
  return std::nullopt;
}

std::optional<bool> Value::asBool() const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  if (auto p = std::get_if<int>(&v_)) return *p != 0;
  if (auto p = std::get_if<float>(&v_)) return *p != 0.0f;
  if (auto p = std::get_if<std::string>(&v_)) {
    // Only these spellings count; text such as "1" is not a bool, although the number 1 is.
    if (*p == "true" || *p == "True") return true;
    if (*p == "false" || *p == "False") return false;
  }
  return std::nullopt;
}

std::optional<std::string> Value::asString() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  if (auto p = std::get_if<int>(&v_)) return std::to_string(*p);
  if (auto p = std::get_if<float>(&v_)) return floatText(*p);
  if (auto p = std::get_if<bool>(&v_)) return std::string(*p ? "True" : "False");
  if (auto p = std::get_if<Ref<Object>>(&v_)) {
    // An object converts to its name; a null or destroyed one falls through to nothing.
    if (Object* o = p->get()) return o->name();
  }
  return std::nullopt;
}

Object* Value::asObject() const {
  if (auto p = std::get_if<Ref<Object>>(&v_)) return p->get();
  return nullptr;
}

std::string Value::describe() const {
  if (empty()) return "(none)";
  if (std::holds_alternative<Ref<Object>>(v_)) {
    Object* o = asObject();
    return o ? "object '" + o->name() + "'" : "null object";
  }
  // Empty values and objects have returned above, and the remaining types always convert to text,
  // so the optional is never empty here.
  return *asString();
}

}  // namespace platform
