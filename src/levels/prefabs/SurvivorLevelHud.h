#pragma once
// The survivor level's screen HUD, built on the level's HUD canvas:
//   top left   fuel panel (GasPanelController)
//   top right  star counter ("MeteorIcon", MeteorBarText) and rocket parts ("AwardIcon", AwardBarText)
//   right edge the altitude meter with the boss markers (MeterPanelController), shown on start
// The joystick, tap to start and the run-end banners are the flow panels' (FlowPanels).
// The canvas itself carries the loot (CollectibleController) and the damage numbers (HitTextController).
#include <vector>

struct SurvivorLevelData;

namespace engine {
class Canvas;
class FloatingJoystick;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct SurvivorLevelHud {
    engine::Text* fuelText = nullptr;
    engine::Text* meterText = nullptr;
    engine::Text* starText = nullptr;
    engine::Text* awardText = nullptr;
    engine::GameObject* meterPanel = nullptr;

    static SurvivorLevelHud Build(engine::Canvas* canvas, const SurvivorLevelData& data);
    // Prefabs of the pooled HUD pieces: the star icon, the award icon, the damage number.
    static engine::GameObject* BuildStarIcon();
    static engine::GameObject* BuildAwardIcon();
    static engine::GameObject* BuildHitText();
};
