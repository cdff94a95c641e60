#pragma once
// The game's physics layers, named once at start-up (the layer table is process-wide).
struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int Player = 8;
    static constexpr int Planet = 9;
    static constexpr int SpaceJump = 10;
    static constexpr int Collectible = 11;
    static constexpr int Enemy = 12;
    static constexpr int TriggerArea = 13;
    static constexpr int Worker = 14;

    // Names the layers and sets which pairs collide; safe to call again.
    static void Setup();
};
