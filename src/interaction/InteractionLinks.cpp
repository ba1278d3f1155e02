#include "interaction/InteractionLinks.h"

#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Graphics.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using namespace platform;

namespace interactionhud {

namespace {
const Color kMarkerGreen{0, 1, 0, 1};

Text* markerText(OSD_toggleButtons& hud) {
  GameObject* marker = hud.objectInfoDisplay.get();
  Transform* t = marker ? marker->transform().Find("Text") : nullptr;
  return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

bool limbInfoUp(OSD_toggleButtons& hud) {
  return hud.limbInfoButtons && hud.limbInfoButtons->activeInHierarchy();
}
}  // namespace

OSD_toggleButtons* Hud() {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

void ShowMarker(const std::string& text, Vector3 worldPos, bool toggleMode) {
  (void)toggleMode;
  OSD_toggleButtons* hud = Hud();
  if (!hud || !hud->objectInfoDisplay) return;
  if (limbInfoUp(*hud)) {
    HideMarker();
    ShowMarkerSelectionButtons(false);
    return;
  }
  hud->objectInfoDisplay->SetActive(true);
  if (Text* t = markerText(*hud)) t->text = text;
  hud->objectInfoDisplay->transform().setPosition(hud->WorldToUISpace(worldPos));
}

void HideMarker() {
  OSD_toggleButtons* hud = Hud();
  if (!hud || !hud->objectInfoDisplay) return;
  if (Text* t = markerText(*hud)) {
    t->text.clear();
    t->color = kMarkerGreen;
  }
  HideActionButtons();
  hud->objectInfoDisplay->SetActive(false);
}

bool IsMarkerShown() {
  OSD_toggleButtons* hud = Hud();
  return hud && hud->objectInfoDisplay && hud->objectInfoDisplay->activeInHierarchy();
}

std::string MarkerText() {
  OSD_toggleButtons* hud = Hud();
  Text* t = hud ? markerText(*hud) : nullptr;
  return t ? t->text : std::string();
}

void SetMarkerColor(Color c) {
  OSD_toggleButtons* hud = Hud();
  if (Text* t = hud ? markerText(*hud) : nullptr) t->color = c;
}

void ShowMarkerSelectionButtons(bool show) {
  OSD_toggleButtons* hud = Hud();
  if (!hud) return;
  for (auto* b : {&hud->objectMarkerLeftTButton, &hud->objectMarkerRightTButton})
    if (*b) (*b)->gameObject().SetActive(show);
}

void ShowActionButtons(const std::vector<std::string>& words) {
  OSD_toggleButtons* hud = Hud();
  if (hud && hud->objActionButtons && !limbInfoUp(*hud)) hud->objActionButtons->ShowButtons(words);
}

void HideActionButtons() {
  OSD_toggleButtons* hud = Hud();
  if (!hud || !hud->objActionButtons) return;
  hud->objActionButtons->HideButtons();
  hud->objActionButtons->ClearButtonNames();
}

std::string GetSelectedActionName() {
  OSD_toggleButtons* hud = Hud();
  return hud && hud->objActionButtons ? hud->objActionButtons->GetSelectedButtonName() : std::string();
}

bool GetSelectedButtonRelease() {
  OSD_toggleButtons* hud = Hud();
  return hud && hud->objActionButtons && hud->objActionButtons->GetSelectedButtonRelease();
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
