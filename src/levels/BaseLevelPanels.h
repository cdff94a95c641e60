#pragma once
// The base level's pop-up panels: the player upgrade panel (with the player
// model drawn by its own camera) and the weapon panel, on a canvas above the
// HUD, closed until a panel area opens them.
namespace engine {
class Canvas;
class Transform;
}  // namespace engine
class PlayerUpgradePanelManager;
class PlayerWeaponPanelManager;

struct BaseLevelPanels {
    engine::Canvas* canvas = nullptr;
    PlayerUpgradePanelManager* upgradePanel = nullptr;
    PlayerWeaponPanelManager* weaponPanel = nullptr;

    // player: the player's root; the panel's camera rides along with it and draws the
    // player's own model (its layer only) into the panel's model view.
    static BaseLevelPanels Build(engine::Transform* player);
};
