// LaserTargetPointer: the line's far point sits on the pointer's forward axis at
// the target's distance while the laser is on.
#include "weapons/LaserTargetPointer.h"

#include "platform/core/Fields.h"
#include "platform/fx/LineRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

// Draws a laser from the pointer to a target and animates its length. ShowLaser grows the line
// with a tween and sets enableLaser when that ends; from then on LateUpdate turns the pointer and
// matches the length each frame. HideLaser stops both and shrinks the line from whatever length it
// has.
HC_REGISTER_COMPONENT(LaserTargetPointer)

void LaserTargetPointer::Start() {
  if (enableOnStart) enableLaser = true;
}

void LaserTargetPointer::setLength(float length) {
  if (LineRenderer* line = laserLine.get()) {
    // Point 1 must exist before it can be set, so a line with fewer than two points is grown
    // first.
    if (line->positionCount() < 2) line->setPositionCount(2);
    line->SetPosition(1, Vector3(0, 0, length));
  }
}

float LaserTargetPointer::LineLength() const {
  LineRenderer* line = laserLine.get();
  return line ? line->GetPosition(1).z : 0;
}

void LaserTargetPointer::faceTarget() {
  if (Transform* t = target.get()) transform().LookAt(t->position());
}

float LaserTargetPointer::GetTargeDistance(const Transform& to) const {
  return Vector3::Distance(transform().position(), to.position());
}

void LaserTargetPointer::LateUpdate() {
  Transform* t = target.get();
  if (!t || !enableLaser) return;
  faceTarget();
  setLength(GetTargeDistance(*t));
}

void LaserTargetPointer::ResetPointer() { setLength(minLineLength); }

void LaserTargetPointer::ShowLaser(Transform* newTarget, float duration) {
  target = newTarget;
  if (!newTarget) return;
  Ref<LaserTargetPointer> self = this;
  // The end length is measured once, here. A target that moves meanwhile is still turned to on
  // each update, and LateUpdate picks up its new distance after completion.
  Tween::Value(gameObject(), minLineLength, GetTargeDistance(*newTarget), duration)
      .setEase(Ease::InOutSine)
      .setOnUpdate([self](float length) {
        if (!self) return;
        self->faceTarget();
        self->setLength(length);
      })
      .setOnComplete([self] {
        if (self) self->enableLaser = true;
      });
}

void LaserTargetPointer::HideLaser() {
  enableLaser = false;
  // Cancelled before the shrink starts, or a ShowLaser tween still running would fight it over the
  // length and set enableLaser again at its end.
  Tween::Cancel(gameObject());
  Ref<LaserTargetPointer> self = this;
  Tween::Value(gameObject(), LineLength(), minLineLength, 0.2f)
      .setEase(Ease::InOutSine)
      .setOnUpdate([self](float v) {
        if (self) self->setLength(v);
      });
}

void LaserTargetPointer::Fields(FieldVisitor& v) {
  v("laserLine", laserLine);
  v("target", target);
  v("enableOnStart", enableOnStart);
  v("enableLaser", enableLaser);
  v("minLineLength", minLineLength);
}

}  // namespace game
