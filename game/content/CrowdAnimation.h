#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Vector3.h"

// The bones of every crowd model (leader, archers, enemies, recruits) that the clips pose, and where
// they rest. Both looks of a model carry them under the same names, so one animator poses either.
namespace CrowdRig {
inline constexpr const char* BODY = "Body";
inline constexpr const char* ARM_LEFT = "ArmL";   // holds the bow
inline constexpr const char* ARM_RIGHT = "ArmR";  // draws the string
inline constexpr const char* LEG_LEFT = "LegL";
inline constexpr const char* LEG_RIGHT = "LegR";

// Local rest positions: the body above the model's feet, the limbs' pivots on the body.
inline constexpr engine::Vector3 BODY_REST{0, 0.75f, 0};
inline constexpr engine::Vector3 SHOULDER_LEFT{-0.2f, 0.2f, 0};
inline constexpr engine::Vector3 SHOULDER_RIGHT{0.2f, 0.2f, 0};
inline constexpr engine::Vector3 HIP_LEFT{-0.09f, -0.25f, 0};
inline constexpr engine::Vector3 HIP_RIGHT{0.09f, -0.25f, 0};
inline constexpr float ARM_LENGTH = 0.45f;
inline constexpr float LEG_LENGTH = 0.5f;
}  // namespace CrowdRig

// The animator of the crowd models: integer "State" (0 running, 1 standing, 10 stopped; 1 by default,
// so a model stands until play begins), the states "Idle", "Run", "Stop" and "Stop2". Idle and Run both
// carry the shot: the bow arm held out, the string drawn and released once per loop, where the clip
// calls "ShootEvent". Stop2 is played directly and has no way out.
namespace CrowdAnimation {

inline constexpr const char* IDLE = "Idle";
inline constexpr const char* RUN = "Run";
inline constexpr const char* STOP = "Stop";
inline constexpr const char* STOP2 = "Stop2";
inline constexpr const char* SHOOT_EVENT = "ShootEvent";
// One volley per loop.
inline constexpr float SHOT_LOOP = 0.9f;
inline constexpr float RELEASE_TIME = 0.6f;

std::shared_ptr<const engine::AnimatorController> Controller();

}  // namespace CrowdAnimation
