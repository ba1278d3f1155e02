// Small checked readers for the animation asset files; each failure leaves one
// clear line in the error text. Included by the anim .cpp files only.
#pragma once
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include "platform/data/LoadResult.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/math/Vector.h"

namespace platform::animjson {

using Json = nlohmann::json;

class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool fail(const std::string& message) {
    error_ = message;
    return false;
  }
  // Through the engine's one reader: the same depth limit as scene files, so a
  // deeply nested file is refused here instead of exhausting the stack later.
  bool parse(const std::string& text, Json& out) {
    try {
      out = data::ParseJson(text, "");
    } catch (const LoadError& e) {
      return fail(e.message);
    }
    return true;
  }
  bool object(const Json& j, const std::string& where) {
    return j.is_object() || fail(where + ": expected an object");
  }
  bool onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) return fail(where + ": unknown key '" + it.key() + "'");
    }
    return true;
  }
  // A non-empty text value; required.
  bool name(const Json& j, const char* key, const std::string& where, std::string& out) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      return fail(where + ": '" + key + "' must be a non-empty text");
    out = j[key].get<std::string>();
    return true;
  }
  // Optional text; empty when missing.
  bool text(const Json& j, const char* key, const std::string& where, std::string& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return fail(where + ": '" + key + "' must be text");
    out = j[key].get<std::string>();
    return true;
  }
  bool number(const Json& j, const char* key, const std::string& where, float& out,
              bool required = false) {
    if (!j.contains(key)) return !required || fail(where + ": '" + key + "' is missing");
    if (!j[key].is_number() || !std::isfinite(j[key].get<double>()))
      return fail(where + ": '" + key + "' must be a number");
    out = j[key].get<float>();
    return true;
  }
  bool integer(const Json& j, const char* key, const std::string& where, int& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number_integer()) return fail(where + ": '" + key + "' must be a whole number");
    out = j[key].get<int>();
    return true;
  }
  bool boolean(const Json& j, const char* key, const std::string& where, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return fail(where + ": '" + key + "' must be true or false");
    out = j[key].get<bool>();
    return true;
  }
  // [x, y, z], or one number meaning straight ahead (z).
  bool vector(const Json& j, const char* key, const std::string& where, Vector3& out) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (v.is_number()) {
      out = {0, 0, v.get<float>()};
      return std::isfinite(out.z) || fail(where + ": '" + key + "' must be finite");
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      return fail(where + ": '" + key + "' must be [x, y, z] or a number");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
      return fail(where + ": '" + key + "' must be finite");
    return true;
  }
  bool list(const Json& j, const char* key, const std::string& where) {
    return !j.contains(key) || j[key].is_array() || fail(where + ": '" + key + "' must be a list");
  }

 private:
  std::string& error_;
};

}  // namespace platform::animjson
