#pragma once
// The pop-up where the player buys, upgrades and selects one of the five
// weapons. Each weapon's configuration record (WeaponData) is kept loaded
// with the stats of its current level: that is where the survivor player
// reads damage, fire interval and range of GameData.PlayerActiveWeapon.
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"

namespace engine {
class ScrollRect;
class Text;
class Button;
class Image;
class Transform;
}  // namespace engine
class WeaponData;
struct WeaponsSettings;

struct WeaponUIStruct {
    std::string weaponName;
    ::WeaponType weaponType = ::WeaponType::STAR_BLASTER;
    engine::Ref<engine::Transform> weaponParentTransform;
    engine::Ref<engine::GameObject> SelectedObject;
    engine::Ref<engine::Text> DamageFirstValueText;
    engine::Ref<engine::Text> DamageSecondValueText;
    engine::Ref<engine::Image> DamageGreenFillImage;
    engine::Ref<engine::Text> DamageArrowText;
    engine::Ref<engine::Text> DamageMaxText;
    engine::Ref<engine::Text> DamageUnlockInfoText;
    engine::Ref<engine::GameObject> DamageText;
    engine::Ref<engine::Text> FireRateFirstValueText;
    engine::Ref<engine::Text> FireRateSecondValueText;
    engine::Ref<engine::Image> FireRateGreenFillImage;
    engine::Ref<engine::Text> FireRangeFirstValueText;
    engine::Ref<engine::Text> FireRangeSecondValueText;
    engine::Ref<engine::Image> FireRangeGreenFillImage;
    engine::Ref<engine::Button> UnlockButton;
    engine::Ref<engine::Text> UnlockButtonText;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<engine::Text> UpgradeButtonText;
};

class PlayerWeaponPanelManager : public MonoSingleton<PlayerWeaponPanelManager> {
public:
    static constexpr float kPanelAnimationSeconds = 0.25f;
    static constexpr std::string_view GREEN_COLOR_BY_ART = "#26ff00";

    bool setNames = false;
    bool setWeaponPanelUIs = false;
    // In WeaponType order, like the rows and GameData.WeaponsSettings.
    std::vector<WeaponData*> weaponDatas;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> playerWeaponUpgradePanel;
    engine::Ref<engine::GameObject> playerWeaponUpgradePanelCloserPanel;
    std::vector<::WeaponUIStruct> weaponUIStructs;
    engine::Sequence panelSequence;
    bool IsPanelSequenceCompleted = true;
    bool IsPanelOpen = false;
    int weaponIndexHolder = 0;

    bool AreCanBeBoughtAnyWeapon() const { return areCanBeBoughtAnyWeapon_; }

    void Awake() override;
    void Start() override;

    void OpenPlayerWeaponUpgradePanel();
    void ClosePlayerWeaponUpgradePanel();
    void BuyWeapon(int weaponIndex);
    void UpgradeWeapon(int weaponIndex);
    void SelectWeapon(int weaponIndex);
    // True when some weapon can be bought or upgraded with the money now.
    bool CheckAreThereAnyBoughtWeapon();
    // Copies the stats of that level's row into the record's working fields.
    static void SetWeaponsSettingstats(WeaponData* data, int level);
    void CheckStartGameWeaponPanels();
    void SetGreenBars(WeaponUIStruct& row, WeaponData& data, const ::WeaponsSettings& weapon);
    void CheckButtonsInteractableByMoney();
    void OpenTheInfoTexts(WeaponUIStruct& row);
    void ResetScroll();
    // Authoring step: each row's label from its WeaponType.
    void SetWeaponNames();

private:
    // Fills row i as unlocked (at its maximum or not).
    void RefreshUnlockedRow(int index);
    bool areCanBeBoughtAnyWeapon_ = false;
};
