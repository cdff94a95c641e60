#include "levels/prefabs/PlayerSurvivorPrefab.h"

#include <string>

#include "core/TAGS.h"
#include "levels/GameLayers.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

using engine::GameObject;
using engine::Vec3;

PlayerSurvivorPrefab PlayerSurvivorPrefab::Build() {
    PlayerSurvivorPrefab p;
    p.root = GameObject::Create("Player");
    p.root->SetTag(std::string(TAGS::PLAYER));
    p.root->SetLayer(GameLayers::Player);

    auto* rb = p.root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(1.f);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                       engine::RigidbodyConstraints::FreezePositionZ);
    auto* capsule = p.root->AddComponent<engine::CapsuleCollider>(0.38f, kBodyHeight);
    capsule->SetEnabled(false);  // the rise ends with it switched on

    p.model = PlayerModel::Build(PlayerModel::Level::Survivor);
    p.model.root->SetName("PlayerVisual");
    p.model.root->transform()->SetParent(p.root->transform(), false);
    p.model.root->transform()->SetLocalPosition(Vec3(0.f, -kBodyHeight * 0.5f, 0.f));
    p.model.root->SetLayerRecursively(GameLayers::Player);
    return p;
}
