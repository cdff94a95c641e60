/*
 * Maps saved upgrade levels to visible skins: speed picks the head, armor the body and fuel the
 * bag and its flames. Levels are read from the progress record, divided into steps by
 * SkinChangeThresholdCount and clamped to the skins that exist; ShowStep then swaps the objects.
 * The level type decides whether the bag is set at start or through the upgrade panel call.
 */
#include "base/player/PlayerBaseLevelSkinController.h"

#include <algorithm>

#include "base/player/BaseLevelFlightBagController.h"
#include "core/GameData.h"
#include "core/LevelManager.h"
#include "platform/fx/ParticleSystem.h"

int PlayerBaseLevelSkinController::UpgradeLevel(PlayerIncrementalType type) {
    GameData* data = LevelManager::gameData();
    if (!data) return 0;
    const GameDataPlayerIncrementalLevelStruct* entry = data->FindIncremental(type);
    return entry ? entry->PlayerIncrementalLevel : 0;
}

void PlayerBaseLevelSkinController::Start() {
    SelectAndSetSkin(SkinType::HEAD, UpgradeLevel(PlayerIncrementalType::SPEED));
    SelectAndSetSkin(SkinType::BODY, UpgradeLevel(PlayerIncrementalType::ARMOR));
    // In a survivor level the bag and flames appear at once; in other level types Start leaves
    // both untouched.
    if (levelType == LevelType::SURVIVOR) {
        SelectAndSetSkin(SkinType::BAG, UpgradeLevel(PlayerIncrementalType::FUEL));
        OpenFlameParticles();
    }
}

SkinReferenceSettings* PlayerBaseLevelSkinController::Find(SkinType type) {
    for (auto& s : skinReferences)
        if (s.SkinType == type) return &s;
    return nullptr;
}

// Hides the skins of all subsets before showing one, so an object listed in several subsets still
// ends up visible. A negative step hides everything; any other step must already be below the
// subset count.
static void ShowStep(SkinReferenceSettings& ref, int step) {
    for (auto& subset : ref.SkinReferenceSubsetSettings)
        for (auto& skin : subset.Skins)
            if (engine::GameObject* g = skin.Get()) g->SetActive(false);
    if (step < 0) return;
    for (auto& skin : ref.SkinReferenceSubsetSettings[static_cast<size_t>(step)].Skins)
        if (engine::GameObject* g = skin.Get()) g->SetActive(true);
}

void PlayerBaseLevelSkinController::SelectAndSetSkin(SkinType skinType, int skinLevel) {
    SkinReferenceSettings* ref = Find(skinType);
    if (!ref || ref->SkinReferenceSubsetSettings.empty()) return;
    const int last = static_cast<int>(ref->SkinReferenceSubsetSettings.size()) - 1;
    // With a threshold of 5, level 12 gives step 2; if only two subsets exist, the clamp brings it
    // down to 1.
    const int step = std::clamp(StepFor(skinLevel, SkinChangeThresholdCount), 0, last);
    ShowStep(*ref, step);
    if (skinType == SkinType::BAG && levelType == LevelType::BASE) {
        // The step is stored before the flight bag is told to update, so bagSkinLevel is already
        // current during that call.
        bagSkinLevel = step;
        BaseLevelFlightBagController::Instance()->SetTheBagWithIndex();
    }
}

void PlayerBaseLevelSkinController::OpenFlameParticles() {
    if (flameParticles.empty()) return;
    const int last = static_cast<int>(flameParticles.size()) - 1;
    // Flames use the same fuel step as the bag but are clamped to their own list, which may have a
    // different length.
    const int step =
        std::clamp(StepFor(UpgradeLevel(PlayerIncrementalType::FUEL), SkinChangeThresholdCount), 0, last);
    auto& entry = flameParticles[static_cast<size_t>(step)];
    for (auto& p : entry.FlameParticles)
        if (engine::ParticleSystem* ps = p.Get()) ps->Play();
    for (auto& l : entry.FlameParticleLights)
        if (engine::GameObject* g = l.Get()) g->SetActive(true);
}

void PlayerBaseLevelSkinController::SetBagWhenUpgradePanelOpenOrClose(bool activeType) {
    SkinReferenceSettings* bag = Find(SkinType::BAG);
    if (!bag || bag->SkinReferenceSubsetSettings.empty()) return;
    const int last = static_cast<int>(bag->SkinReferenceSubsetSettings.size()) - 1;
    // The step is recomputed and stored even when the bag is being hidden.
    bagSkinLevel =
        std::clamp(StepFor(UpgradeLevel(PlayerIncrementalType::FUEL), SkinChangeThresholdCount), 0, last);
    ShowStep(*bag, activeType ? bagSkinLevel : -1);
}
