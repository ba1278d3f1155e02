// The one optional argument a message or a named routine carries, with the
// conversions handlers rely on (int <-> float <-> bool <-> string, object refs).
#pragma once
#include <optional>
#include <string>
#include <variant>
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

class Value {
 public:
  using Storage = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;
  Value() = default;
  Value(int v) : v_(v) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(static_cast<float>(v)) {}
  Value(bool v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(Object* o) : v_(Ref<Object>(o)) {}
  Value(Object& o) : v_(Ref<Object>(&o)) {}
  template <class T>
  Value(const Ref<T>& r) : v_(Ref<Object>(static_cast<Object*>(r.get()))) {}

  bool empty() const { return std::holds_alternative<std::monostate>(v_); }
  const Storage& storage() const { return v_; }

  // Each returns nothing when the value cannot become that type.
  std::optional<int> asInt() const;      // floats truncate toward zero
  std::optional<float> asFloat() const;
  std::optional<bool> asBool() const;
  std::optional<std::string> asString() const;
  Object* asObject() const;              // null for non-objects and destroyed ones
  std::string describe() const;          // for error lines

 private:
  Storage v_;
};

}  // namespace platform
