#pragma once
// Anything a shot, a projectile, an alien body or a meteor can hurt: the
// survivor player, aliens, the boss, meteors and star crystals. Health and
// armor are plain floats reduced by the damage; a target that is already dead
// ignores further damage.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void GetDamage(float damage) = 0;
};
