/*
 * Runs the demo behaviours frame by frame in a small world and compares the result with what the
 * curve or a formula gives. Some behaviours ride on the curve and are checked through their
 * object's transform; others rewrite its points or keyframes and are checked through the path, the
 * samplers and the mesh request. The fixture owns the world and a track with the curve, and each
 * test shapes the path before it adds a behaviour. Time moves only through the fixture's fixed
 * frames, so the expected values can be worked out from the frame count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve/geometry/AnimatedRainbow.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/CurveCamera.h"
#include "curve/geometry/CurveFollower.h"
#include "curve/geometry/SineWaver.h"
#include "curve/geometry/SizeSlider.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace {

using namespace curve_test;
using engine::Color;
using engine::Quaternion;
using Marrowby::Quillon::AnimatedRainbow;
using Marrowby::Quillon::CurveCamera;
using Marrowby::Quillon::CurveFollower;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::SineWaver;
using Marrowby::Quillon::SizeSlider;

constexpr float TIGHT = 1e-3f;

class DemoBehaviours : public ::testing::Test {
protected:
    // Declared first because members are initialized in order: the track is created in this world
    // and the curve on that track.
    engine::World world;
    engine::GameObject& track = world.CreateGameObject("Track");
    Curve3D& curve = track.AddComponent<Curve3D>();

    DemoBehaviours() {
        // A raised and turned track keeps local and world coordinates apart, so a behaviour that
        // mixes them up lands in the wrong place.
        track.transform().SetPosition({0, 1, 0});
        track.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    }
    // A behaviour on its own object, its curve set before it is created.
    template <class Behaviour>
    Behaviour& Attach() {
        // The component is added inside Construct so that its creation code already finds the
        // curve; the waver and the rainbow change the curve before the first frame.
        return world.Construct([&]() -> Behaviour& {
            auto& behaviour = world.CreateGameObject("Behaviour").AddComponent<Behaviour>();
            behaviour.curve = &curve;
            return behaviour;
        });
    }
    void Step(int frames) {
        // Half a second a frame: two frames make one second.
        for (int i = 0; i < frames; ++i) world.Frame(0.5f);
    }
};

TEST_F(DemoBehaviours, TheFollowerStopsAtTheEndOfAnOpenPathAndLapsALoop) {
    struct Case {
        bool closed;
        int frames;
        float expectedDistance;  // where it stands
    };
    // At speed 4 a frame covers 2 units. Two frames give 4; twenty give 40, held at the open
    // path's end, 10; six give 12, which on the loop of length 10 is 2 into the second lap.
    const Case cases[] = {{false, 2, 4}, {false, 20, 10}, {true, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        c.closed ? LoopTen(curve) : OpenTen(curve);
        engine::GameObject& rider = world.CreateGameObject("Rider");
        auto& follower = rider.AddComponent<CurveFollower>();
        follower.curve = &curve;
        follower.speed = 4;
        Step(c.frames);
        // The counter itself is neither clamped nor wrapped: after twenty frames it reads 40 while
        // the rider stands at 10.
        EXPECT_FLOAT_EQ(follower.distanceAlongCurve, 2.0f * static_cast<float>(c.frames));
        PointOnCurve p = curve.GetPointAtDistanceAlongCurve(c.expectedDistance);
        EXPECT_VEC_NEAR(rider.transform().position(), p.position, TIGHT);
        EXPECT_VEC_NEAR(rider.transform().forward(), p.tangent, TIGHT);
        EXPECT_VEC_NEAR(rider.transform().up(), p.reference, TIGHT);
        // Removed so that this rider takes no part in the frames of the next case, which reshapes
        // the same curve.
        world.Destroy(rider);
    }
}

TEST_F(DemoBehaviours, TheCameraRidesAheadOfItsTargetAndLooksAtIt) {
    OpenTen(curve);
    engine::GameObject& target = world.CreateGameObject("Target");
    // Beside the path at distance 3 (world x is the path's -z after the object's turn).
    target.transform().SetPosition(curve.GetPositionAtDistanceAlongCurve(3) + engine::Vector3(1, 0.5f, 0));
    engine::GameObject& camera = world.Construct([&]() -> engine::GameObject& {
        engine::GameObject& go = world.CreateGameObject("Camera");
        auto& follow = go.AddComponent<CurveCamera>();
        follow.curve = &curve;
        follow.target = &target.transform();
        // The target's nearest point on the path is at distance 3, so the camera belongs at 3 + 2
        // = 5.
        follow.offset = 2;
        return go;
    });
    // Placed when created, before any frame.
    const engine::Vector3 ahead = curve.GetPositionAtDistanceAlongCurve(5);
    EXPECT_VEC_NEAR(camera.transform().position(), ahead, TIGHT);
    EXPECT_VEC_NEAR(camera.transform().forward(), (target.transform().position() - ahead).Normalized(),
                    TIGHT);

    // Lifting the target off the path must not change its nearest distance, 7. The camera goes to
    // 7 + 2 = 9, still short of the end at 10.
    target.transform().SetPosition(curve.GetPositionAtDistanceAlongCurve(7) + engine::Vector3(0, 2, 0));
    Step(1);
    EXPECT_VEC_NEAR(camera.transform().position(), curve.GetPositionAtDistanceAlongCurve(9), TIGHT);
}

TEST_F(DemoBehaviours, TheSineWaverLaysThePointsOutOnAWaveAndAsksForAMeshEachFrame) {
    // Uneven corners on purpose: the waver has to replace x and z as well as y.
    BuildPath(curve, Polyline({{0, 0, 0}, {3, 1, 0}, {3, 5, 2}, {-1, 0, 0}, {7, 7, 7}}, false));
    auto& waver = Attach<SineWaver>();
    waver.amplitude = 2;
    waver.frequency = 0.5f;
    waver.speed = 3;
    EXPECT_TRUE(curve.positionCurve->automaticTangents);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        Step(1);
        const float time = 0.5f * static_cast<float>(frame);
        for (int i = 0; i < 5; ++i) {
            const float x = static_cast<float>(i);
            // The group's index is its x. In frame 1 the point at x = 1 has y = 2 * sin(0.5 * (1 +
            // 0.5 * 3)) = 2 * sin(1.25), about 1.9.
            EXPECT_VEC_NEAR(curve.positionCurve->PointGroups[i]->GetPositionLocal(PointGroupIndex::Position),
                            Vector3(x, 2 * std::sin(0.5f * (x + time * 3)), 0), TIGHT);
        }
        // Asks the path rather than the group, so the path must have taken up the moved points
        // too.
        EXPECT_NEAR(curve.positionCurve->GetPointAtDistance(0, false).position.y,
                    2 * std::sin(0.5f * time * 3), TIGHT);
        // The track collects before the waver asks again, so a request is always pending after a frame.
        EXPECT_TRUE(curve.meshPipeline.isWaitingForMeshResults);
    }
}

TEST_F(DemoBehaviours, TheSizeSliderSweepsTheSecondKeyframe) {
    BezierCurve& path = OpenTen(curve);
    curve.sizeSampler->_useKeyframes = true;
    AddKeyframe(*curve.sizeSampler, curve, 1, 0.5f);
    AddKeyframe(*curve.sizeSampler, curve, 3, 2.0f);
    Attach<SizeSlider>();
    for (int frame = 1; frame <= 2; ++frame) {
        Step(1);
        const float time = 0.5f * static_cast<float>(frame);
        // The sine is mapped from -1..1 to 0..10, the length of the path. Frame 1 gives (sin(0.5)
        // + 1) * 5, about 7.4, and frame 2 about 9.2.
        EXPECT_NEAR(curve.sizeSampler->GetPoints(path)[1].GetDistance(path), (std::sin(time) + 1) * 5, TIGHT);
        // Both places lie beyond the first keyframe at 1, so the swept one stays at index 1; its
        // value shows that it is the same keyframe.
        EXPECT_EQ(curve.sizeSampler->GetPoints(path)[1].value, 2);
    }
    EXPECT_TRUE(curve.meshPipeline.isWaitingForMeshResults);
}

TEST_F(DemoBehaviours, TheRainbowSpreadsItsKeyframesAndCyclesOncePerSecond) {
    BezierCurve& path = OpenTen(curve);
    Attach<AnimatedRainbow>();
    auto& points = curve.colorSampler->points;
    EXPECT_TRUE(curve.colorSampler->_useKeyframes);
    ASSERT_EQ(points.size(), 24u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(points[i]->GetDistance(path), 10.0f * static_cast<float>(i) / 23, TIGHT) << i;
    // Compared exactly: the last keyframe must sit on the end itself, not a rounding step before
    // it.
    EXPECT_EQ(points.back()->GetDistance(path), path.GetLength());

    Step(1);
    // The colours are copied because the next frames overwrite them in the keyframes.
    std::vector<Color> first;
    for (const auto& point : points) first.push_back(point->value);
    EXPECT_NEAR(first[0].r, 0, TIGHT);  // a hue of one half at the start: cyan
    EXPECT_NEAR(first[0].g, 1, TIGHT);
    EXPECT_NEAR(first[0].b, 1, TIGHT);
    EXPECT_EQ(first[0].a, 1);
    // Two frames are one full cycle, so the hues must come round to where they were.
    Step(2);  // one second later
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i]->value.r, first[i].r, TIGHT) << i;
        EXPECT_NEAR(points[i]->value.g, first[i].g, TIGHT) << i;
        EXPECT_NEAR(points[i]->value.b, first[i].b, TIGHT) << i;
    }
}

}  // namespace
