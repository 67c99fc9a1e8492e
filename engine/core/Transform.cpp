/*
 * Derives world values from local ones by recursing through the parents, and keeps the matrix,
 * rotation and position under bits in kept_. A change clears those bits downwards and stops at the
 * first transform with none set, so whenever a value is kept, every parent above must have a bit
 * set too. SetParent reads the world pose, relinks, drops the kept values and then converts the
 * pose into the new parent's space.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// A Ref to a transform follows the life of its game object.
std::weak_ptr<const void> Transform::LifeToken() const {
    return owner_.LifeToken();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!(kept_ & KeptMatrix)) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion also keeps each parent's matrix, which leaves the bits that Changed relies
        // on.
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        kept_ |= KeptMatrix;
    }
    return localToWorld_;
}

void Transform::Changed() {
    if (kept_ == 0) return;
    kept_ = 0;
    for (Transform* child : children_) child->Changed();
}

// Visits every descendant, with no early stop as in Changed, because versions must move even where
// nothing is kept.
void Transform::Reparented() {
    ++hierarchyVersion_;
    for (Transform* child : children_) child->Reparented();
}

namespace {

// Undoes a scale factor; a zero factor flattens its axis for good, so it maps back to zero.
Vector3 Unscale(const Vector3& v, const Vector3& scale) {
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

}  // namespace

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then translation. Unrotated, with position 1 and scale 2, a point at 3
    // on that axis becomes 1 + 2 * 3 = 7.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The outermost parent is undone first, then each step inward in reverse order: (7 - 1) / 2 =
    // 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Unscale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Unscale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::position() const {
    if (!(kept_ & KeptPosition)) {
        position_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        kept_ |= KeptPosition;
        // TransformPoint keeps nothing on the parents, so they are marked here; otherwise a moved
        // parent would stop early in Changed and leave this position stale. The walk can end at a
        // marked parent, since those above it are marked already.
        for (const Transform* t = parent_; t && t->kept_ == 0; t = t->parent_) t->kept_ = KeptBelow;
    }
    return position_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!(kept_ & KeptRotation)) {
        rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        kept_ |= KeptRotation;
    }
    return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse must multiply from the left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation between levels, so skew is not represented.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 forward = worldTarget - position();
    // Without a usable direction the rotation stays as it was.
    if (forward.Normalized() == Vector3::zero()) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A transform cannot become its own descendant.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    // Must be read before relinking, while the old parent still defines the world pose.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Needed even though the setters below call it: they skip a value with identical bits, which
    // would leave world values from the old parent.
    Changed();
    Reparented();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis cannot be
        // divided out, so the world value becomes the local one.
        auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale(
            Vector3(divide(s.x, parentScale.x), divide(s.y, parentScale.y), divide(s.z, parentScale.z)));
    }
    owner_.RefreshLivenessTree();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject().name == name) return child;
    return nullptr;
}

// Starts at this transform, so it is true for the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace engine
