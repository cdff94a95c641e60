#pragma once
// The pop-up where the player buys the four permanent upgrades (fuel, speed,
// armor, income) level by level. Costs and values come from each kind's
// PlayerIncrementalData (table, formula, or table then formula); the effective
// value is written into the progress record, where the rest of the game reads it.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"

namespace engine {
class ScrollRect;
class Text;
class Button;
class Transform;
}  // namespace engine
class PlayerIncrementalData;

struct PlayerIncrementalSelectionSettings {
    std::string PlayerIncrementalEnumName;
    ::PlayerIncrementalType PlayerIncrementalType = ::PlayerIncrementalType::FUEL;
    ::PlayerIncrementalData* PlayerIncrementalData = nullptr;
};

struct IncrementalReferenceSettings {
    std::string PlayerIncrementalEnumName;
    ::PlayerIncrementalType PlayerIncrementalType = ::PlayerIncrementalType::FUEL;
    engine::Ref<engine::Transform> IncrementalUIParentTransform;
    engine::Ref<engine::Text> IncrementalDefaultValueText;
    engine::Ref<engine::Text> IncrementalNextLevelValueText;
    engine::Ref<engine::Text> IncrementalButtonCostText;
    engine::Ref<engine::Button> IncrementalButton;
};

class PlayerUpgradePanelManager : public MonoSingleton<PlayerUpgradePanelManager> {
public:
    static constexpr float kPanelAnimationSeconds = 0.25f;

    engine::Ref<engine::GameObject> playerUpgradePanelTransform;
    engine::Ref<engine::GameObject> playerUpgradePanelCloserPanel;
    bool setNames = false;
    std::vector<::PlayerIncrementalSelectionSettings> playerIncrementalSelectionSettings;
    bool setWeaponPanelUIs = false;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<::IncrementalReferenceSettings> incrementalReferenceSettings;
    bool isPanelOpen = false;
    engine::Ref<engine::GameObject> UICamera;
    engine::Sequence panelSequence;

    void Awake() override;

    void OpenPlayerUpgradePanel();
    void ClosePlayerUpgradePanel();
    // Bound to the buy buttons: 0 FUEL, 1 SPEED, 2 ARMOR, 3 INCOME.
    void PayToIncrementalPrice(int incrementalIndex);
    // Can the next purchase of that kind be paid now.
    bool CheckEnoughMoney(PlayerIncrementalType type);
    // Cost or effective value at the kind's level (plus one with useNextLevel); -1 for an
    // unknown use or increase type.
    float CalculateCostValue(IncrementalUseType useType, PlayerIncrementalType type, bool useNextLevel);
    float CalculateIncrementalValue(IncrementalUseType useType, PlayerIncrementalType type,
                                    bool useNextLevel);
    void SetIncrementalValuToGameData(PlayerIncrementalType type);
    void WritePlayerIncrementalTexts(PlayerIncrementalType type);
    void CheckActiveToButton(PlayerIncrementalType type);
    void ResetScroll();

    // Lookups by kind (first match); null when the panel has none.
    PlayerIncrementalSelectionSettings* FindSelection(PlayerIncrementalType type);
    IncrementalReferenceSettings* FindReference(PlayerIncrementalType type);
};
