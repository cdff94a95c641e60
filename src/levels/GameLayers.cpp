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
    // Workers only stand on the planet: a crew converging on the stack area
    // must not shove itself (or the player) off the path.
    LayerMask::SetLayerName(Worker, "Worker");
    for (int other : {Worker, Player, TriggerArea, Collectible, SpaceJump, Enemy})
        LayerMask::IgnoreLayerCollision(Worker, other);
}
