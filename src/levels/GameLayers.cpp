#include "levels/GameLayers.h"

#include "platform/physics/LayerMask.h"

void GameLayers::Setup() {
    using engine::LayerMask;
    LayerMask::SetLayerName(Player, "Player");
    LayerMask::SetLayerName(Planet, "Planet");
    LayerMask::SetLayerName(SpaceJump, "SpaceJump");
    LayerMask::SetLayerName(Collectible, "Collectible");
    LayerMask::SetLayerName(Enemy, "Enemy");
    LayerMask::SetLayerName(TriggerArea, "TriggerArea");
    // Pieces and areas never push each other around; only the player meets them.
    LayerMask::IgnoreLayerCollision(Collectible, Collectible);
    LayerMask::IgnoreLayerCollision(TriggerArea, Planet);
    LayerMask::IgnoreLayerCollision(TriggerArea, Collectible);
}
