#include "game/content/CrowdAnimation.h"

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "game/player/PlayerAnimationController.h"

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::PoseTargets;
using engine::Quaternion;
using engine::Vector3;

namespace CrowdAnimation {

namespace {

constexpr float STRIDE_SWING = 35;  // degrees either way
constexpr int STRIDES_PER_LOOP = 2;
constexpr float RUN_BOB = 0.05f;
constexpr float RUN_LEAN = 8;
constexpr float BREATH = 0.015f;
constexpr float AIM = -95;    // bow arm held forward, a little up
constexpr float DRAWN = -55;  // string arm pulled back
constexpr float STOP_TIME = 0.4f;

struct Bones {
    int body, armLeft, armRight, legLeft, legRight;
};

// The fixed poses, turned into rotations once when the clip is built.
struct Rotations {
    Quaternion upright = Quaternion::Euler({0, 0, 0});
    Quaternion lean = Quaternion::Euler({RUN_LEAN, 0, 0});
    Quaternion aim = Quaternion::Euler({AIM, 0, 0});
};

// A bone's turn about its x axis from the last angle asked for. The crowd moves in step, so its archers
// ask for the same angles within a frame, and one conversion serves them all. Clips play on the game's
// thread only.
class Bend {
public:
    Quaternion operator()(float degrees) {
        // Bit for bit: the angles of a frame repeat exactly, and -0 and 0 are told apart as the conversion
        // does.
        if (!known_ || std::memcmp(&degrees, &degrees_, sizeof degrees) != 0) {
            degrees_ = degrees;
            rotation_ = Quaternion::Euler({degrees, 0, 0});
            known_ = true;
        }
        return rotation_;
    }

private:
    bool known_ = false;
    float degrees_ = 0;
    Quaternion rotation_;
};

struct Bends {
    Bend legLeft, legRight, armRight;
};

Bones AddBones(AnimationClip& clip) {
    return {clip.AddTarget(CrowdRig::BODY), clip.AddTarget(CrowdRig::ARM_LEFT),
            clip.AddTarget(CrowdRig::ARM_RIGHT), clip.AddTarget(CrowdRig::LEG_LEFT),
            clip.AddTarget(CrowdRig::LEG_RIGHT)};
}

// The arms of the shot: the string arm draws until the release, snaps forward and draws again.
void PoseShot(const Bones& b, const Rotations& r, Bends& bends, float time, PoseTargets& pose) {
    float draw =
        time < RELEASE_TIME ? time / RELEASE_TIME : 1 - (time - RELEASE_TIME) / (SHOT_LOOP - RELEASE_TIME);
    pose.SetLocalRotation(b.armLeft, r.aim);
    pose.SetLocalRotation(b.armRight, bends.armRight(engine::Mathf::Lerp(AIM, DRAWN, draw)));
}

AnimationClip ShotClip(const char* name, bool running) {
    AnimationClip clip(name, SHOT_LOOP, true);
    Bones b = AddBones(clip);
    clip.SetPose([b, r = Rotations(), bends = Bends(), running](float time, PoseTargets& pose) mutable {
        float phase = 2 * engine::Mathf::PI * time / SHOT_LOOP;
        if (running) {
            float swing = std::sin(phase * STRIDES_PER_LOOP);
            pose.SetLocalPosition(b.body, CrowdRig::BODY_REST + Vector3::up() * (RUN_BOB * std::fabs(swing)));
            pose.SetLocalRotation(b.body, r.lean);
            pose.SetLocalRotation(b.legLeft, bends.legLeft(STRIDE_SWING * swing));
            pose.SetLocalRotation(b.legRight, bends.legRight(-STRIDE_SWING * swing));
        } else {
            pose.SetLocalPosition(b.body, CrowdRig::BODY_REST + Vector3::up() * (BREATH * std::sin(phase)));
            pose.SetLocalRotation(b.body, r.upright);
            pose.SetLocalRotation(b.legLeft, r.upright);
            pose.SetLocalRotation(b.legRight, r.upright);
        }
        PoseShot(b, r, bends, time, pose);
    });
    clip.AddEvent(RELEASE_TIME, SHOOT_EVENT);
    return clip;
}

// Standing upright, the bow lowered.
AnimationClip StopClip(const char* name) {
    AnimationClip clip(name, STOP_TIME, false);
    Bones b = AddBones(clip);
    clip.SetPose([b, upright = Rotations().upright](float, PoseTargets& pose) {
        pose.SetLocalPosition(b.body, CrowdRig::BODY_REST);
        for (int bone : {b.body, b.armLeft, b.armRight, b.legLeft, b.legRight})
            pose.SetLocalRotation(bone, upright);
    });
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Make() {
    auto controller = std::make_shared<engine::AnimatorController>("Crowd");
    const char* state = PlayerAnimationController::STATE;
    controller->AddParameter(state, PlayerAnimationController::STANDING);
    controller->AddState(IDLE, ShotClip(IDLE, false));
    controller->AddState(RUN, ShotClip(RUN, true));
    controller->AddState(STOP, StopClip(STOP));
    controller->AddState(STOP2, StopClip(STOP2));
    // Running and standing share the shooting rhythm: switching between them keeps the clip time, so a
    // crowd that stops and starts keeps its volleys coming.
    controller->AddTransition(IDLE, RUN, state, AnimatorCondition::Equals, PlayerAnimationController::RUNNING,
                              true);
    controller->AddTransition(RUN, IDLE, state, AnimatorCondition::Equals,
                              PlayerAnimationController::STANDING, true);
    for (const char* from : {IDLE, RUN})
        controller->AddTransition(from, STOP, state, AnimatorCondition::Equals,
                                  PlayerAnimationController::STOPPED);
    return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Controller() {
    static const auto CONTROLLER = Make();
    return CONTROLLER;
}

}  // namespace CrowdAnimation
