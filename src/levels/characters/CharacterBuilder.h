#pragma once
// Shared pieces of the character prefabs: bones (empty transforms the clips
// move), parts (a primitive mesh with a palette material hung on a bone),
// and process-wide caches so every instance shares its meshes and materials.
// Meshes are faceted (one normal per face) for the game's low-poly look.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CharacterBuilder {
public:
    // --- meshes, centred on the origin with Y as the long axis
    static std::shared_ptr<engine::Mesh> Ball(float radius, int subdivisions = 1);
    static std::shared_ptr<engine::Mesh> Capsule(float radius, float height, int segments = 8);
    static std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments = 10);
    static std::shared_ptr<engine::Mesh> Cone(float radius, float height, int segments = 8);
    static std::shared_ptr<engine::Mesh> Box(const engine::Vec3& size);
    static std::shared_ptr<engine::Mesh> RoundBox(const engine::Vec3& size, float radius);
    static std::shared_ptr<engine::Mesh> Ring(float radius, float thickness, int segments = 16);

    // --- materials, shared per look
    static std::shared_ptr<engine::Material> Paint(const engine::Color& color, float smoothness = 0.2f);
    // Self-lit (eyes, visors' glints, flames, glowing cores).
    static std::shared_ptr<engine::Material> Glow(const engine::Color& color, float strength = 0.8f);

    // An empty transform the animation moves.
    static engine::GameObject* Bone(const char* name, engine::Transform* parent,
                                    const engine::Vec3& localPosition);
    // A drawn piece on `parent`; euler in degrees.
    static engine::GameObject* Part(const char* name, engine::Transform* parent,
                                    std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material,
                                    const engine::Vec3& localPosition,
                                    const engine::Vec3& euler = engine::Vec3(0.f),
                                    const engine::Vec3& scale = engine::Vec3(1.f));
    // A named empty point (muzzles, grips, effect anchors).
    static engine::GameObject* Point(const char* name, engine::Transform* parent,
                                     const engine::Vec3& localPosition,
                                     const engine::Quat& localRotation = engine::Quat(1.f, 0.f, 0.f, 0.f));

    // Bakes the rigid parts below `modelRoot` (objects with a MeshRenderer and
    // nothing else: no children, no other component) into one skinned mesh per
    // look, each part following the bone it hung on. Parts that differ only in
    // colour share a mesh drawn with the largest one's material, the others'
    // colours carried in the vertices; parts that differ in anything else of
    // their material or in shadows get meshes of their own. The model root
    // carries the first mesh, the others hang on it at no offset, all sharing
    // one Skeleton of the bones that carried parts; bones, named points and
    // anything else stay as built. Call it before anything holds on to the
    // parts. Models built alike share their baked meshes. Returns how many
    // renderers it made.
    static int MergeRigidParts(engine::GameObject* modelRoot);
};
