#pragma once
// The economy content of a base scene: the mining manager, the mining areas
// with their dig spots, the workers, the pay-in pads, the info popup and the
// level's particle effects.
struct BaseLevelContext;

namespace BaseLevelEconomy {
void Build(const BaseLevelContext& ctx);
}
