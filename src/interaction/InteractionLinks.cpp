#include "interaction/InteractionLinks.h"

#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Graphics.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"

namespace game {

using namespace platform;

namespace interactionhud {

// The HUD manager does the showing; these keep the interaction code's calls
// skipped when the scene has no HUD.
OSD_toggleButtons* Hud() {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

void ShowMarker(const std::string& text, Vector3 worldPos, bool toggleMode) {
  if (OSD_toggleButtons* hud = Hud()) hud->ShowMarker(text, worldPos, toggleMode);
}

void HideMarker() {
  if (OSD_toggleButtons* hud = Hud()) hud->HideMarker();
}

bool IsMarkerShown() {
  OSD_toggleButtons* hud = Hud();
  UIInfoDisplay* d = hud ? hud->InfoDisplay(hud->objectInfoDisplay) : nullptr;
  return d && d->IsActiveAndVisible();
}

std::string MarkerText() {
  OSD_toggleButtons* hud = Hud();
  UIInfoDisplay* d = hud ? hud->InfoDisplay(hud->objectInfoDisplay) : nullptr;
  return d ? d->GetText() : std::string();
}

void SetMarkerColor(Color c) {
  if (OSD_toggleButtons* hud = Hud()) hud->SetMarkerColor(c, true);
}

void ShowMarkerSelectionButtons(bool show) {
  OSD_toggleButtons* hud = Hud();
  if (!hud) return;
  if (show)
    hud->ShowMarkerSelectionButtons();
  else
    hud->HideMarkerSelectionButtons();
}

void ShowActionButtons(const std::vector<std::string>& words) {
  if (OSD_toggleButtons* hud = Hud()) hud->ShowActionButtons(words);
}

void HideActionButtons() {
  if (OSD_toggleButtons* hud = Hud()) hud->HideActionButtons();
}

std::string GetSelectedActionName() {
  OSD_toggleButtons* hud = Hud();
  return hud ? hud->GetSelectedActionName() : std::string();
}

bool GetSelectedButtonRelease() {
  OSD_toggleButtons* hud = Hud();
  return hud && hud->GetSelectedButtonRelease();
}

}  // namespace interactionhud

namespace interactionlink {

namespace {
class RefField : public FieldVisitor {
 public:
  RefField(const char* name, Object* write, bool doWrite) : name_(name), write_(write), doWrite_(doWrite) {}
  Object* read = nullptr;
  bool found = false;
  void visit(const char*, bool&) override {}
  void visit(const char*, int&) override {}
  void visit(const char*, float&) override {}
  void visit(const char*, std::string&) override {}
  void visit(const char*, Vector2&) override {}
  void visit(const char*, Vector3&) override {}
  void visit(const char*, Quaternion&) override {}
  void visit(const char*, Color&) override {}
  void visitList(const char*, ListSlot&) override {}
  void visitStruct(const char*, const std::function<void(FieldVisitor&)>&) override {}
  void visitRef(const char* n, RefSlot& slot) override {
    if (found || std::strcmp(n, name_) != 0) return;
    found = true;
    read = slot.get();
    if (doWrite_) slot.set(write_);
  }

 private:
  const char* name_;
  Object* write_;
  bool doWrite_;
};
}  // namespace

Component* Find(const GameObject* go, const char* typeName) {
  return go ? neighbour::Find(*go, typeName) : nullptr;
}

Component* FindInParent(const GameObject* go, const char* typeName) {
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (Component* c = neighbour::Find(t->gameObject(), typeName)) return c;
  return nullptr;
}

Object* GetRef(Component* c, const char* field) {
  if (!c) return nullptr;
  RefField v(field, nullptr, false);
  c->Fields(v);
  return v.read;
}

bool SetRef(Component* c, const char* field, Object* value) {
  if (!c) return false;
  RefField v(field, value, true);
  c->Fields(v);
  return v.found;
}

bool GetBool(Component* c, const char* field, bool fallback) {
  return c ? neighbour::GetBool(c->gameObject(), c->type().name.c_str(), field, fallback) : fallback;
}

float GetFloat(Component* c, const char* field, float fallback) {
  return c ? neighbour::GetFloat(c->gameObject(), c->type().name.c_str(), field, fallback) : fallback;
}

void Call(Component* c, const char* handler, const Value& arg) {
  if (c) neighbour::Call(c->gameObject(), handler, arg);
}

}  // namespace interactionlink

}  // namespace game
