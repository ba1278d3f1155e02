// Field visitors over JSON: reading authored values into components (with
// errors naming the field) and writing components' values out (dumps, clones).
// Internal to the engine layer's data code.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include "platform/core/Fields.h"
#include "platform/data/LoadResult.h"

namespace platform::data {

// Where in a file a value is read: the file, the object path and what within
// the object ("component 'T': field 'f'"); failures there name all three.
struct LoadPlace {
  std::string file;
  std::string path;
  std::string context;
  LoadPlace operator/(const std::string& more) const {
    return {file, path, context.empty() ? more : context + ": " + more};
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw LoadError(file, path, context.empty() ? what : context + ": " + what);
  }
};

// How a reference field's JSON value is resolved (paths in scene files, ids in clones).
using RefResolver = std::function<void(const nlohmann::json& value, RefSlot slot, const LoadPlace& field)>;
// How a reference is written out.
using RefWriter = std::function<nlohmann::json(Object* target)>;

class JsonReadVisitor : public FieldVisitor {
 public:
  // Every error names `where` ("file: object 'A/B': component 'T'").
  JsonReadVisitor(const nlohmann::json& obj, LoadPlace where, RefResolver refs,
                  std::set<std::string> ignoredKeys = {});
  void visit(const char* name, bool& v) override;
  void visit(const char* name, int& v) override;
  void visit(const char* name, float& v) override;
  void visit(const char* name, std::string& v) override;
  void visit(const char* name, Vector2& v) override;
  void visit(const char* name, Vector3& v) override;
  void visit(const char* name, Quaternion& v) override;
  void visit(const char* name, Color& v) override;
  void visitRef(const char* name, RefSlot& slot) override;
  void visitList(const char* name, ListSlot& slot) override;
  void visitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) override;
  // Fails on any key no field consumed.
  void checkAllUsed() const;

 private:
  const nlohmann::json* take(const char* name);
  [[noreturn]] void fail(const char* name, const std::string& what) const;
  std::vector<float> numbers(const char* name, const nlohmann::json& j, size_t minN, size_t maxN);

  const nlohmann::json& obj_;
  LoadPlace where_;
  RefResolver refs_;
  std::set<std::string> used_;
};

class JsonWriteVisitor : public FieldVisitor {
 public:
  explicit JsonWriteVisitor(RefWriter refs) : refs_(std::move(refs)) {}
  nlohmann::json& result() { return out_; }
  void visit(const char* name, bool& v) override { out_[name] = v; }
  void visit(const char* name, int& v) override { out_[name] = v; }
  void visit(const char* name, float& v) override;
  void visit(const char* name, std::string& v) override { out_[name] = v; }
  void visit(const char* name, Vector2& v) override { out_[name] = {v.x, v.y}; }
  void visit(const char* name, Vector3& v) override { out_[name] = {v.x, v.y, v.z}; }
  void visit(const char* name, Quaternion& v) override { out_[name] = {v.x, v.y, v.z, v.w}; }
  void visit(const char* name, Color& v) override { out_[name] = {v.r, v.g, v.b, v.a}; }
  void visitRef(const char* name, RefSlot& slot) override { out_[name] = refs_(slot.get()); }
  void visitList(const char* name, ListSlot& slot) override;
  void visitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) override;

 private:
  RefWriter refs_;
  nlohmann::json out_ = nlohmann::json::object();
};

// A whole file's text; throws LoadError naming the file when it cannot be read
// (missing, a folder, a read error).
std::string ReadFileText(const std::string& path);
// Parses JSON; throws LoadError naming `label` for bad JSON, numbers too large
// for a double and values nested too deeply.
nlohmann::json ParseJson(const std::string& text, const std::string& label);

// `j` as an int when it is a whole number within int range (3.0 counts).
std::optional<int> ToInt(const nlohmann::json& j);
// `j` as a float when it is a number within float range (a wider one would not convert).
std::optional<float> ToFloat(const nlohmann::json& j);

// "Root/Child/Object", with "#Type" for a component.
std::string pathOf(Object* target);

}  // namespace platform::data
