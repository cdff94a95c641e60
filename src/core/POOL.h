#pragma once
// Object-pool ids with names. Besides these, 0 is the player's bullet (survivor
// levels) and the mined piece (base levels), and the numeric values of
// EnemyType, EnemyProjectileType and BossProjectileType key the pools of the
// kinds they name.
struct POOL {
    static constexpr int GEM = 1;
    static constexpr int HIT_TEXT = 2;
    static constexpr int STAR = 3;
    static constexpr int ROCKET_PIECE = 4;
};
