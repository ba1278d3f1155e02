// The transform text: "(x, y, z)+(x, y, z, w)" with fixed decimals, and its parser.
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Transform.h"
#include "state/GameDataScript.h"

namespace game {

using platform::Quaternion;
using platform::Vector3;
namespace base = platform::base;

namespace {

std::vector<std::string> numberItems(std::string_view part) {
  part = base::TrimStart(part, "(");
  part = base::TrimEnd(part, ")");
  return base::Split(part, ',');
}

// Missing or unreadable items keep the value they had; the game's writers
// always write them all.
void readInto(const std::vector<std::string>& items, std::size_t index, float& target) {
  // Parsed into a local, so a failed parse cannot disturb the target.
  float v = 0;
  if (index < items.size() && base::TryParseFloat(items[index], v)) target = v;
}

}  // namespace

// With 2 position and 3 rotation decimals, the point (1, 2.5, -3) with no rotation gives "(1.00,
// 2.50, -3.00)+(0.000, 0.000, 0.000, 1.000)".
std::string GameDataScript::TransformToString(Vector3 p, Quaternion r, int positionDecimals, int rotationDecimals) {
  auto n = [](float v, int decimals) { return base::FormatFixed(v, decimals); };
  return "(" + n(p.x, positionDecimals) + ", " + n(p.y, positionDecimals) + ", " + n(p.z, positionDecimals) + ")+(" +
         n(r.x, rotationDecimals) + ", " + n(r.y, rotationDecimals) + ", " + n(r.z, rotationDecimals) + ", " +
         n(r.w, rotationDecimals) + ")";
}

std::string GameDataScript::TransformToString(const platform::Transform& transform) {
  return TransformToString(transform.position(), transform.rotation());
}

// Both outputs are overwritten first, so text without a '+' gives the origin and the identity
// rotation, and components that cannot be read keep those defaults rather than the caller's old
// values.
void GameDataScript::StringToTransform(std::string_view text, Vector3& position, Quaternion& rotation) {
  position = Vector3{0, 0, 0};
  rotation = Quaternion::identity();
  if (text.find('+') == std::string_view::npos) return;
  // The '+' separates the two groups, so no number in the text may contain one: an exponent such
  // as 1e+05 would split in the wrong place. Parts after the second are ignored.
  std::vector<std::string> parts = base::Split(text, '+');
  std::vector<std::string> pos = numberItems(parts[0]);
  std::vector<std::string> rot = numberItems(parts.size() > 1 ? parts[1] : std::string());
  readInto(pos, 0, position.x);
  readInto(pos, 1, position.y);
  readInto(pos, 2, position.z);
  readInto(rot, 0, rotation.x);
  readInto(rot, 1, rotation.y);
  readInto(rot, 2, rotation.z);
  readInto(rot, 3, rotation.w);
}

}  // namespace game
