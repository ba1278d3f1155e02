// The robot brain's enumerations. Their numbers are stored in scene fields and
// compared by other systems, so they never change.
#pragma once

namespace game {

enum class AI_State { Idle = 0, Patroling = 1, Alert = 2, InPursuit = 3, WarMode = 4 };
// The level of an alert and of a noise tag.
enum class SoundAlert { None = 0, MinorSound = 1, HeavySound = 2, MajorAlert = 3 };
// The work a robot plays at its post; also the animator's "IdleWorkType".
enum class AI_IdleWork { None = 0, Typing = 1, Repairing = 2 };

}  // namespace game
