// The game's static state (kept outside objects) for the state dump, grouped by
// the class that holds it. Clock readings are left out so a run dumps the same.
#pragma once

namespace platform {
class FieldVisitor;
}

namespace game {

void DumpStaticState(platform::FieldVisitor& v);

}  // namespace game
