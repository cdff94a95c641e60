/*
 * Keeps each node's pose as local position, rotation and scale, and derives the world matrix and
 * rotation only when they are read. Setters write local values and call MarkDirty, which flags the
 * subtree; readers go through UpdateWorld, which brings the ancestors up to date first.
 * World-space setters convert their input through the parent before storing it. SetParent and the
 * sibling methods keep parent_ and children_ in agreement, as both walks depend on those links.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/scene/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    // A dirty node's subtree is dirty already: a pose set several times in a
    // frame, or bones written root first, walk each subtree once.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent for its matrix cleans every ancestor first, so no clean node is left below
    // a dirty one. The early return in MarkDirty relies on that.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    // Most poses are only drawn: the world rotation waits until it is asked for.
    rotationStale_ = true;
    dirty_ = false;
    // This counts recomputations, not changes: three setter calls followed by one read add 1.
    ++worldVersion_;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Quat Transform::rotation() const {
    UpdateWorld();
    if (rotationStale_) {
        // Built from the rotations along the chain instead of being taken out of the matrix, so
        // scale cannot distort it.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationStale_ = false;
    }
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies the scales per axis and ignores rotation between levels, so a rotated child of an
    // unevenly scaled parent gets only an approximation.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10) / 2 =
    // 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

void Transform::SetForward(const Vec3& dir) {
    SetRotation(math::LookRotation(dir, math::Up));
}
void Transform::SetUp(const Vec3& dir) {
    // The result depends on dir alone; an earlier turn around the up axis is not kept.
    SetRotation(math::FromToRotation(math::Up, dir));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    // A w of 1 applies the translation; TransformVector uses 0 to leave it out but keep rotation
    // and scale.
    return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    // Only the rotation is applied, so the length of d is kept.
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.f));
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(worldToLocalMatrix() * Vec4(v, 0.f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // A Self delta is turned but not scaled: one unit forward moves one world unit even on an
    // object scaled by 5.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    Quat q = math::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    Vec3 p = position();
    // The offset from the pivot is rotated and added back. For a pivot at x = 1 and an object at x
    // = 3, half a turn about Y changes the offset from 2 to -2 and puts the object at x = -1.
    SetPositionAndRotation(point + q * (p - point), q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        ENGINE_ASSERT(false, "SetParent would make a cycle");
        return;
    }
    // The world pose, active state and scene must be read before DetachFromParent, since they can
    // depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = gameObject() ? gameObject()->activeInHierarchy() : false;
    Scene* previousScene = gameObject() ? gameObject()->scene() : nullptr;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    // Without this step the local values stay as they are, and the object takes the same offset
    // from its new parent.
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 3 becomes 2. A zero parent axis gives 0
            // instead of a division by zero.
            localScale_ = Vec3(ps.x != 0.f ? ws.x / ps.x : 0.f, ps.y != 0.f ? ws.y / ps.y : 0.f,
                               ps.z != 0.f ? ws.z / ps.z : 0.f);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Called last, so the object sees the finished links and pose together with its earlier state.
    if (GameObject* go = gameObject()) go->OnParentChanged(wasActive, previousScene);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        ENGINE_ASSERT(false, "GetChild index out of range");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return gameObject() ? gameObject()->RootIndex() : 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C. Values
    // out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Each path part is matched against direct children only, and the first match is final: if two
// children are named A and only the second has a B, "A/B" gives null. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject() && c->gameObject()->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this node, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
