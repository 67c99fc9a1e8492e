/*
 * Checks how points and directions pass through a TransformBlob: first an optional inner frame
 * taken from a point on a curve and rolled by a component's rotation profile, then the object's
 * own transform. The inner frame is usable only after Bake and stays as it was then, while the
 * object's transform is read at the time of the call.
 */
#include "curve/mesh/TransformBlob.h"

#include <gtest/gtest.h>

#include <optional>

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/DynamicMatrix4x4.h"
#include "curve/mesh/IPointOnCurveProvider.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using engine::Quaternion;
using Marrowby::Quillon::DynamicMatrix4x4;
using Marrowby::Quillon::IPointOnCurveProvider;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::TransformBlob;

constexpr float TIGHT = 1e-5f;

// A fixed point at (0, 0, 5) facing +z with up +y.
struct FixedPoint : IPointOnCurveProvider {
    PointOnCurve point{0, 0, {0, 0, 5}, 0, {0, 0, 1}};
    FixedPoint() { point.reference = {0, 1, 0}; }
    PointOnCurve GetPointOnCurve() const override { return point; }
};

class TransformBlobTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Track");
    // An inner link reads this provider again on each Bake, so it must outlive the blobs built on
    // it.
    FixedPoint frame;
};

TEST_F(TransformBlobTest, WithoutAnInnerLinkItIsTheObjectsTransform) {
    object.transform().SetPosition({1, 2, 3});
    object.transform().SetRotation(Quaternion::Euler(20, 40, 0));
    // An uneven scale together with a rotation makes a wrong order of the two show up in the
    // results.
    object.transform().SetLocalScale({2, 1, 3});
    TransformBlob blob(object.transform(), std::nullopt, nullptr);
    blob.Bake();  // nothing to bake
    const engine::Transform& t = object.transform();
    for (Vector3 v : {Vector3(1, 0, 0), Vector3(-2, 3, 0.5f)}) {
        EXPECT_VEC_NEAR(blob.TransformPoint(v), t.TransformPoint(v), TIGHT);
        EXPECT_VEC_NEAR(blob.TransformDirection(v), t.TransformDirection(v), TIGHT);
        EXPECT_VEC_NEAR(blob.InverseTransformPoint(v), t.InverseTransformPoint(v), TIGHT);
    }
}

TEST_F(TransformBlobTest, TheInnerFrameOfAPointAndItsRoll) {
    TransformBlob blob(object.transform(), DynamicMatrix4x4(frame), nullptr);
    ExpectError<std::logic_error>(
        [&] {
            blob.TransformPoint({1, 0, 0});
        },
        "TransformBlob: the inner frame has not been baked (call Bake first)");
    blob.Bake();
    // The frame's x axis is the object's x, so the point lands at (1, 0, 0) + (0, 0, 5). The
    // direction below ignores the offset.
    EXPECT_VEC_NEAR(blob.TransformPoint({1, 0, 0}), Vector3(1, 0, 5), TIGHT);
    EXPECT_VEC_NEAR(blob.TransformDirection({1, 0, 0}), Vector3(1, 0, 0), TIGHT);
    EXPECT_VEC_NEAR(blob.InverseTransformPoint({1, 0, 5}), Vector3(1, 0, 0), TIGHT);

    // The component's rotation profile rolls the frame about the tangent: up turns to -x.
    auto& curve = object.AddComponent<Curve3D>();
    curve.rotationSampler->constValue = 90;
    TransformBlob rolled(object.transform(), DynamicMatrix4x4(frame), &curve);
    rolled.Bake();
    // A quarter turn about +z takes (0, 1, 0) to (-1, 0, 0), and the position adds the 5.
    EXPECT_VEC_NEAR(rolled.TransformPoint({0, 1, 0}), Vector3(-1, 0, 5), TIGHT);
    EXPECT_VEC_NEAR(rolled.InverseTransformPoint({-1, 0, 5}), Vector3(0, 1, 0), TIGHT);

    // The bake is a snapshot: a moved point shows only after the next one; the object is read live.
    frame.point.position = {0, 0, 7};
    EXPECT_VEC_NEAR(rolled.TransformPoint({0, 0, 0}), Vector3(0, 0, 5), TIGHT);
    rolled.Bake();
    object.transform().SetPosition({0, 1, 0});
    // The newly baked (0, 0, 7) plus the object's (0, 1, 0), which was set after the bake. The
    // roll leaves the origin in place.
    EXPECT_VEC_NEAR(rolled.TransformPoint({0, 0, 0}), Vector3(0, 1, 7), TIGHT);
}

}  // namespace
