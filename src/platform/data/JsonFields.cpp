/*
 * Reads and writes component fields as JSON, and holds the shared checks for numbers, file text
 * and parsing. A component names its fields to a visitor; the read visitor looks each name up in
 * one JSON object, checks the value's type and stores it, or leaves the field as it was when the
 * name is absent. Names asked for are collected, so checkAllUsed(), called after the visits, can
 * refuse the leftovers. Lists and nested objects go through a sub-visitor, and references go to a
 * resolver callback.
 */
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <iterator>
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform::data {

using nlohmann::json;

JsonReadVisitor::JsonReadVisitor(const json& obj, LoadPlace where, RefResolver refs,
                                 std::set<std::string> ignoredKeys)
    : obj_(obj), where_(std::move(where)), refs_(std::move(refs)), used_(std::move(ignoredKeys)) {}

// Marks the name as known, which is what checkAllUsed() compares against later. A null pointer
// means absent, and the caller then keeps its value. A JSON null is present, so it reaches the
// caller's type check.
const json* JsonReadVisitor::take(const char* name) {
  if (!obj_.is_object()) return nullptr;
  auto it = obj_.find(name);
  if (it == obj_.end()) return nullptr;
  used_.insert(name);
  return &*it;
}

// Callers count on this throwing: right after a failed check they dereference an optional or index
// an array.
void JsonReadVisitor::fail(const char* name, const std::string& what) const {
  (where_ / ("field '" + std::string(name) + "'")).fail(what);
}

std::vector<float> JsonReadVisitor::numbers(const char* name, const json& j, size_t minN,
                                            size_t maxN) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN) {
    std::string count = std::to_string(minN);
    // Limits 3 and 4 read "3 to 4 numbers", limits 2 and 2 just "2 numbers".
    if (maxN != minN) count += " to " + std::to_string(maxN);
    fail(name, "expects an array of " + count + " numbers");
  }
  std::vector<float> out;
  for (auto& e : j) {
    std::optional<float> f = ToFloat(e);
    if (!f) fail(name, "expects numbers within float range, got " + e.dump());
    out.push_back(*f);
  }
  return out;
}

void JsonReadVisitor::visit(const char* name, bool& v) {
  if (auto* j = take(name)) {
    if (!j->is_boolean()) fail(name, "expects true or false, got " + j->dump());
    v = j->get<bool>();
  }
}

void JsonReadVisitor::visit(const char* name, int& v) {
  if (auto* j = take(name)) {
    // 3 and 3.0 both give 3; 3.5, or a number too large for an int, is refused.
    auto n = ToInt(*j);
    if (!n) fail(name, "expects a whole number, got " + j->dump());
    v = *n;
  }
}

void JsonReadVisitor::visit(const char* name, float& v) {
  if (auto* j = take(name)) {
    std::optional<float> f = ToFloat(*j);
    if (!f) fail(name, "expects a number within float range, got " + j->dump());
    v = *f;
  }
}

void JsonReadVisitor::visit(const char* name, std::string& v) {
  if (auto* j = take(name)) {
    if (!j->is_string()) fail(name, "expects a string, got " + j->dump());
    v = j->get<std::string>();
  }
}

void JsonReadVisitor::visit(const char* name, Vector2& v) {
  if (auto* j = take(name)) {
    auto n = numbers(name, *j, 2, 2);
    v = {n[0], n[1]};
  }
}

void JsonReadVisitor::visit(const char* name, Vector3& v) {
  if (auto* j = take(name)) {
    auto n = numbers(name, *j, 3, 3);
    v = {n[0], n[1], n[2]};
  }
}

void JsonReadVisitor::visit(const char* name, Quaternion& v) {
  if (auto* j = take(name)) {
    auto n = numbers(name, *j, 3, 4);
    // Three numbers are Euler angles. Four are the quaternion's own parts, scaled to unit length
    // because hand-written values seldom have it exactly: [0, 0, 0, 2] becomes (0, 0, 0, 1).
    v = n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2])
                      : Quaternion(n[0], n[1], n[2], n[3]).normalized();
  }
}

void JsonReadVisitor::visit(const char* name, Color& v) {
  if (auto* j = take(name)) {
    auto n = numbers(name, *j, 3, 4);
    // Alpha may be left out and is then opaque.
    v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  }
}

void JsonReadVisitor::visitRef(const char* name, RefSlot& slot) {
  if (auto* j = take(name)) {
    // An explicit null clears the reference, while a missing field leaves the slot alone. Other
    // values are not checked here; that is the resolver's work.
    if (j->is_null()) {
      slot.set(nullptr);
      return;
    }
    refs_(*j, slot, where_ / ("field '" + std::string(name) + "'"));
  }
}

void JsonReadVisitor::visitList(const char* name, ListSlot& slot) {
  auto* j = take(name);
  if (!j) return;
  if (!j->is_array()) fail(name, "expects an array, got " + j->dump());
  // Sized first, so that element i exists when it is visited below. An empty array empties the
  // list.
  slot.resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    // An element is visited under the list's own name, so it gets an object with just that key.
    // For "points": [4, 7] the second round reads {"points": 7}, and failures name 'points[1]'.
    json wrapper = json::object();
    wrapper[name] = (*j)[i];
    // The wrapper lives only for this call, so refs must be resolved from copies.
    JsonReadVisitor sub(wrapper, where_ / ("field '" + std::string(name) + "[" + std::to_string(i) + "]'"),
                        [this](const json& value, RefSlot s, const LoadPlace& field) {
                          refs_(value, std::move(s), field);
                        });
    slot.element(i, sub);
  }
}

void JsonReadVisitor::visitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  auto* j = take(name);
  if (!j) return;
  if (!j->is_object()) fail(name, "expects an object, got " + j->dump());
  // The nested object has its own set of used names, so a misspelt key inside it is reported too,
  // with this field in its place.
  JsonReadVisitor sub(*j, where_ / ("field '" + std::string(name) + "'"), refs_);
  fields(sub);
  sub.checkAllUsed();
}

// Call it after all fields were visited, or fields not yet asked for count as unknown. It turns a
// typo such as "sped" for "speed" into a failure instead of a default value nobody notices.
void JsonReadVisitor::checkAllUsed() const {
  if (!obj_.is_object()) return;
  for (auto it = obj_.begin(); it != obj_.end(); ++it)
    if (!used_.count(it.key())) where_.fail("unknown field '" + it.key() + "'");
}

void JsonWriteVisitor::visit(const char* name, float& v) {
  // JSON has no way to write NaN or infinity.
  if (std::isfinite(v))
    out_[name] = v;
  else
    out_[name] = nullptr;
}

void JsonWriteVisitor::visitList(const char* name, ListSlot& slot) {
  json arr = json::array();
  for (size_t i = 0; i < slot.size(); ++i) {
    // The reverse of the wrapper in reading: the element writes itself under the list's name in a
    // fresh visitor, and the value is lifted out of there.
    JsonWriteVisitor sub(refs_);
    slot.element(i, sub);
    arr.push_back(sub.out_[name]);
  }
  out_[name] = arr;
}

void JsonWriteVisitor::visitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  JsonWriteVisitor sub(refs_);
  fields(sub);
  out_[name] = sub.out_;
}

std::optional<int> ToInt(const json& j) {
  double d = 0;
  // Unsigned is asked first because is_number_integer() is true for it as well. Read as signed,
  // 18446744073709551615 would become -1 and pass the range check.
  if (j.is_number_unsigned()) d = static_cast<double>(j.get<std::uint64_t>());
  else if (j.is_number_integer()) d = static_cast<double>(j.get<std::int64_t>());
  else if (j.is_number_float()) d = j.get<double>();
  else return std::nullopt;
  // Out of range the cast would wrap or be undefined.
  if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(d);
}

std::optional<float> ToFloat(const json& j) {
  if (!j.is_number()) return std::nullopt;
  double d = j.get<double>();
  // Written as a negated "within range", so NaN, which fails every comparison, is refused as well.
  // 1e39 is a fine double but beyond the largest float, about 3.4e38.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

std::string ReadFileText(const std::string& path) {
  // Opened once just to tell a file that cannot be opened from one that fails while being read.
  if (!std::ifstream(path)) throw LoadError(path, "", "cannot open the file");
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) throw LoadError(path, "", "cannot read the file");
  return *text;
}

json ParseJson(const std::string& text, const std::string& label) {
  // Copying, printing and freeing values recurse; a deep enough value would
  // exhaust the stack long after parsing, so it is refused here.
  constexpr int kMaxDepth = 512;
  // Runs during parsing, so the parser stops at the first value that is too deep. LoadError is not
  // a json::exception and passes the catch below unchanged.
  auto depthCheck = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth)
      throw LoadError(label, "", "values nest more than " + std::to_string(kMaxDepth) + " levels deep");
    return true;
  };
  try {
    return json::parse(text, depthCheck);
  } catch (const json::exception& e) {
    throw LoadError(label, "", std::string("not valid JSON: ") + e.what());
  }
}

// Gives "World/Ground" for an object and "World/Ground#Type" for a component, the '#' form that
// SceneBuilder::resolve() splits again. Null gives an empty string.
std::string pathOf(Object* target) {
  if (!target) return "";
  if (auto* go = dynamic_cast<GameObject*>(target)) return go->transform().path();
  if (auto* c = dynamic_cast<Component*>(target))
    return c->gameObject().transform().path() + "#" + c->type().name;
  return target->name();
}

}  // namespace platform::data
