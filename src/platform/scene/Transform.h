#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are
// cached and recomputed lazily; any change marks the subtree dirty.
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    // --- local pose
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    // --- world pose
    // Inline while the cached world pose is fresh: the most asked question of a transform.
    Vec3 position() const {
        if (dirty_) UpdateWorld();
        return Vec3(world_[3]);
    }
    Quat rotation() const;
    // Approximate world scale (exact without skewing parents).
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 up() const { return rotation() * math::Up; }
    Vec3 right() const { return rotation() * math::Right; }
    // Turns the object so +Z points along dir (and +Y towards up).
    void SetForward(const Vec3& dir);
    void SetUp(const Vec3& dir);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Rotation only (unit length preserved).
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    // Rotation and scale, no translation.
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::Up);
    void LookAt(const Transform& target, const Vec3& worldUp = math::Up) {
        LookAt(target.position(), worldUp);
    }

    // --- hierarchy
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; false keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for that many children, for a parent that pooled objects join and
    // leave all through play (reaching a new most must not allocate then).
    void ReserveChildren(int count) {
        if (count > 0) children_.reserve(static_cast<size_t>(count));
    }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(childCount()); }
    // Direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Bumps whenever the world pose of this transform changes (for systems that
    // mirror it). Reading it brings the world pose up to date: the version moves
    // when a changed pose is recomputed, so marking an already-dirty subtree
    // again costs nothing and a mirror still never misses a move.
    std::uint32_t worldVersion() const {
        if (dirty_) UpdateWorld();
        return worldVersion_;
    }
    // For systems that walk many transforms in turn: asks for the cached pose
    // (and what recomputing it reads) ahead of its use.
    void PrefetchPose() const {
        __builtin_prefetch(&localPosition_);
        __builtin_prefetch(&world_);
        __builtin_prefetch(&dirty_);
    }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    // Marking a subtree reads only the links and the flag: they share a cache
    // line, ahead of the pose (a moving model marks a score of nodes a frame).
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A dirty transform has only dirty descendants (parents are brought up to
    // date before their children), which lets marking stop at a dirty child.
    mutable bool dirty_ = true;
    mutable bool rotationStale_ = false;  // worldRotation_ lags world_ until asked for
    mutable std::uint32_t worldVersion_ = 0;

    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine
