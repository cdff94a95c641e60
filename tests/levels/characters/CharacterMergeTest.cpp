// Baking a model's rigid parts into a few skinned meshes must leave what is
// drawn where it was: the same triangles at the same world positions and
// normals, in the parts' colours, following their bones, with everything that
// is not a plain part (named points, parts with children or behaviours) left
// alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "levels/characters/AlienModel.h"
#include "levels/characters/CharacterBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;
using B = CharacterBuilder;

struct WorldVertex {
    Vec3 position, normal;
    Color color;
};

// What a renderer draws, in world space, with its material's colour applied:
// a skinned mesh's vertices each at their bone's pose.
std::vector<WorldVertex> Drawn(MeshRenderer& r) {
    const Color tint = r.sharedMaterial()->color;
    std::vector<WorldVertex> out;
    for (size_t i = 0; i < r.mesh->vertices.size(); ++i) {
        const MeshVertex& v = r.mesh->vertices[i];
        const Transform* at = r.transform();
        if (r.skinned()) at = r.skeleton()->bones.at(r.mesh->bones[i]).Get();
        const Mat4& m = at->localToWorldMatrix();
        const Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
        out.push_back(
            {Vec3(m * Vec4(v.position, 1.f)), glm::normalize(nm * v.normal),
             Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a)});
    }
    return out;
}

void ExpectSameDrawing(const std::vector<WorldVertex>& want, const std::vector<WorldVertex>& got,
                       const std::string& what) {
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_NEAR(glm::distance(want[i].position, got[i].position), 0.f, 1e-5f) << what << " vertex " << i;
        ASSERT_GT(glm::dot(want[i].normal, got[i].normal), 0.99999f) << what << " vertex " << i;
        ASSERT_NEAR(glm::distance(Vec4(want[i].color), Vec4(got[i].color)), 0.f, 1e-6f)
            << what << " vertex " << i;
    }
}

class Marker : public Behaviour {};

class CharacterMerge : public test::EngineTest {};

TEST_F(CharacterMerge, BakedMeshesDrawWhatThePartsDrewAndLeaveTheRestAlone) {
    // A model posed off the origin, with scaled and turned bones and parts.
    GameObject* root = GameObject::Create("Model");
    root->transform()->SetPosition({1.f, 2.f, -3.f});
    root->transform()->SetRotation(math::Euler(0.f, 35.f, 0.f));
    root->transform()->SetLocalScale({1.5f, 1.2f, 0.8f});
    Transform* bone = B::Bone("Bone", root->transform(), {0.2f, 0.5f, 0.f})->transform();
    bone->SetLocalRotation(math::Euler(10.f, -20.f, 30.f));
    bone->SetLocalScale({1.f, 1.3f, 0.9f});
    Transform* tip = B::Bone("Tip", bone, {0.f, -0.4f, 0.1f})->transform();
    tip->SetLocalRotation(math::Euler(-25.f, 0.f, 5.f));

    const Color red{0.9f, 0.2f, 0.1f, 1.f}, blue{0.1f, 0.3f, 0.9f, 1.f};
    std::map<std::string, std::vector<WorldVertex>> before;
    auto part = [&](const char* name, Transform* on, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat, Vec3 at, Vec3 euler, Vec3 scale) {
        GameObject* go = B::Part(name, on, std::move(mesh), std::move(mat), at, euler, scale);
        before[name] = Drawn(*go->GetComponent<MeshRenderer>());
        return go;
    };
    // Same look but colour: one mesh. Different smoothness, glow or shadow: one mesh each.
    part("Red", bone, B::Ball(0.2f, 1), B::Paint(red), {0.1f, 0.f, 0.f}, {0, 0, 20}, {1.f, 2.f, 0.5f});
    part("Blue", bone, B::Box({0.2f, 0.1f, 0.3f}), B::Paint(blue), {-0.1f, 0.2f, 0.f}, {45, 0, 0}, Vec3(1.f));
    part("Red2", bone, B::Cone(0.05f, 0.1f, 5), B::Paint(red), {0.f, 0.3f, 0.1f}, {0, 90, 0},
         {2.f, 1.f, 1.f});
    part("Glossy", bone, B::Ball(0.1f, 2), B::Paint(red, 0.8f), {0.f, 0.1f, 0.2f}, Vec3(0.f), Vec3(1.f));
    part("Glint", bone, B::Ball(0.03f), B::Glow(Color(1.f)), {0.f, 0.1f, 0.25f}, Vec3(0.f), Vec3(1.f))
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    part("OnTip", tip, B::Capsule(0.05f, 0.2f), B::Paint(blue), {0.f, -0.1f, 0.f}, Vec3(0.f), Vec3(1.f));
    // A colour with an empty channel cannot ride relative to one without.
    part("Pure", tip, B::Ball(0.03f), B::Paint({1.f, 0.f, 0.f, 1.f}), {0.f, -0.2f, 0.f}, Vec3(0.f),
         Vec3(1.f));
    // Not plain parts: each stays as built.
    GameObject* withChild = B::Part("WithChild", bone, B::Ball(0.1f), B::Paint(red), Vec3(0.3f));
    Transform* muzzle = B::Point("Muzzle", withChild->transform(), {0.f, 0.f, 0.2f})->transform();
    GameObject* scripted = B::Part("Scripted", bone, B::Ball(0.1f), B::Paint(red), Vec3(-0.3f));
    scripted->AddComponent<Marker>();
    Transform* grip = B::Point("Grip", bone, {0.f, -0.2f, 0.f})->transform();
    const Vec3 muzzleAt = muzzle->position(), gripAt = grip->position();

    EXPECT_EQ(B::MergeRigidParts(root), 4);

    // The root draws the first look itself and the rest on children of its
    // own, all posed by one skeleton of the two bones that carried parts.
    std::vector<MeshRenderer*> drawn;
    root->GetComponents(drawn);
    for (Transform* c : root->transform()->children())
        if (c->gameObject()->name() == "ModelMesh") drawn.push_back(c->gameObject()->GetComponent<MeshRenderer>());
    ASSERT_EQ(drawn.size(), 4u);
    for (MeshRenderer* r : drawn) {
        ASSERT_TRUE(r->skinned());
        EXPECT_EQ(r->skeleton(), drawn[0]->skeleton());
    }
    const auto& bones = drawn[0]->skeleton()->bones;
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0].Get(), bone);
    EXPECT_EQ(bones[1].Get(), tip);
    // The skeleton's boxes hold what every look hangs on each bone.
    const auto& boxes = drawn[0]->skeleton()->bounds;
    ASSERT_EQ(boxes.size(), 2u);
    for (MeshRenderer* r : drawn)
        for (size_t b = 0; b < r->mesh->boneBounds().size(); ++b) {
            const Bounds& own = r->mesh->boneBounds()[b];
            if (own.extents.x < 0.f) continue;
            EXPECT_TRUE(boxes[b].Contains(own.min()) && boxes[b].Contains(own.max())) << "bone " << b;
        }
    auto concat = [&](std::initializer_list<const char*> names) {
        std::vector<WorldVertex> all;
        for (const char* n : names) all.insert(all.end(), before[n].begin(), before[n].end());
        return all;
    };
    ExpectSameDrawing(concat({"Red", "Blue", "Red2", "OnTip"}), Drawn(*drawn[0]), "paint");
    ExpectSameDrawing(before["Glossy"], Drawn(*drawn[1]), "glossy");
    ExpectSameDrawing(before["Glint"], Drawn(*drawn[2]), "glint");
    ExpectSameDrawing(before["Pure"], Drawn(*drawn[3]), "pure");
    // Drawn with the largest part's own material: a material swapped onto the
    // mesh (a dying look) covers that part just as it did.
    EXPECT_EQ(drawn[0]->sharedMaterial(), B::Paint(red));
    drawn[0]->SetSharedMaterial(B::Paint(Color(0.2f, 0.2f, 0.3f, 1.f)));
    const std::vector<WorldVertex> dark = Drawn(*drawn[0]);
    for (size_t i = 0; i < before["Red"].size(); ++i)
        ASSERT_EQ(dark[i].color, Color(0.2f, 0.2f, 0.3f, 1.f)) << i;
    EXPECT_FLOAT_EQ(drawn[1]->sharedMaterial()->smoothness, 0.8f);
    EXPECT_EQ(drawn[2]->sharedMaterial()->emission, B::Glow(Color(1.f))->emission);
    EXPECT_TRUE(drawn[0]->castShadows);
    EXPECT_FALSE(drawn[2]->castShadows);

    // The bones still move what hangs on them, and only that.
    const std::vector<WorldVertex> posed = Drawn(*drawn[0]);
    tip->SetLocalRotation(math::Euler(40.f, 0.f, 0.f));
    const std::vector<WorldVertex> moved = Drawn(*drawn[0]);
    const size_t onBoneCount = before["Red"].size() + before["Blue"].size() + before["Red2"].size();
    for (size_t i = 0; i < moved.size(); ++i) {
        const Vec3 local = drawn[0]->mesh->vertices[i].position;
        const Vec3 want = i < onBoneCount ? posed[i].position : tip->TransformPoint(local);
        ASSERT_NEAR(glm::distance(moved[i].position, want), 0.f, 1e-5f) << i;
    }

    for (const char* gone : {"Red", "Blue", "Red2", "Glossy", "Glint"})
        EXPECT_EQ(root->transform()->Find(std::string("Bone/") + gone), nullptr) << gone;
    EXPECT_EQ(tip->Find("OnTip"), nullptr);
    EXPECT_EQ(tip->Find("Pure"), nullptr);
    EXPECT_EQ(bone->Find("WithChild/Muzzle"), muzzle);
    EXPECT_EQ(bone->Find("Scripted"), scripted->transform());
    EXPECT_EQ(bone->Find("Grip"), grip);
    EXPECT_NEAR(glm::distance(muzzle->position(), muzzleAt), 0.f, 1e-6f);
    EXPECT_NEAR(glm::distance(grip->position(), gripAt), 0.f, 1e-6f);
}

std::vector<MeshRenderer*> Renderers(const AlienModel& a) {
    std::vector<MeshRenderer*> out;
    a.root->GetComponentsInChildren(out, true);
    return out;
}

TEST_F(CharacterMerge, AliensBuiltAlikeShareTheirMeshesAndKeepTheirNamedPoints) {
    for (int n = 1; n <= AlienModel::kNumbers; ++n) {
        SCOPED_TRACE("alien " + std::to_string(n));
        const AlienModel a = AlienModel::BuildNumber(n), b = AlienModel::BuildNumber(n);
        const auto ra = Renderers(a), rb = Renderers(b);
        ASSERT_EQ(ra.size(), rb.size());
        for (size_t i = 0; i < ra.size(); ++i) {
            EXPECT_EQ(ra[i]->mesh, rb[i]->mesh);
            EXPECT_EQ(ra[i]->sharedMaterial(), rb[i]->sharedMaterial());
        }
        // Another look of the same kind is coloured apart.
        const AlienModel other = AlienModel::Build(AlienModel::KindOfNumber(n), n + 3);
        EXPECT_NE(Renderers(other)[0]->mesh, ra[0]->mesh);

        const AlienModel::Kind kind = AlienModel::KindOfNumber(n);
        Transform* hand = a.model->transform()->Find("Size/Body/ArmR/HandR");
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(a.body, a.model->transform()->Find("Size/Body"));
        EXPECT_EQ(a.weapon, kind == AlienModel::Kind::MeleeWeapon ? hand->Find("Weapon") : nullptr);
        if (a.weapon) {
            EXPECT_NE(a.weapon->Find("WeaponHead"), nullptr);
        }
        EXPECT_EQ(a.projectilePos, kind == AlienModel::Kind::Ranged ? hand->Find("ProjectilePos") : nullptr);
    }
}

}  // namespace
