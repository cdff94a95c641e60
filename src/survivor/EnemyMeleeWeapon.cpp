/*
 * Hurts the player when the weapon's trigger volume enters one of its colliders, with the damage
 * read from the tuning data at Start.
 */
#include "survivor/EnemyMeleeWeapon.h"

#include "core/EnemyData.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "survivor/IDamageable.h"

void EnemyMeleeWeapon::Start() {
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (engine::GameObject* p = rt->Scenes().FindWithTag(TAGS::PLAYER)) player = p->transform();
    // The base value: the weapon does not take the second planet's increase.
    damage = data ? data->EnemyDatas.Damage : 0.f;
}

void EnemyMeleeWeapon::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    // The touched collider may sit on a child body part, so the damage receiver is looked up on
    // the root of its hierarchy.
    if (auto* target = other.transform()->root()->gameObject()->GetComponent<IDamageable>())
        target->GetDamage(damage);
}
