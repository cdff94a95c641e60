#pragma once
// The base level's named particle effects (footstep dust, level-up burst,
// worker sparkles) under one ParticleManager. Adds nothing when the scene
// already has a manager, so a richer set built earlier in the scene wins.
class ParticleManager;

struct BaseLevelParticles {
    static ParticleManager* Build();
};
