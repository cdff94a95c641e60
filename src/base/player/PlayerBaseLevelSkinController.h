#pragma once
// Head, body and bag skins chosen from the upgrade levels, and the flight bag's flames.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace engine {
class ParticleSystem;
}

struct SkinReferenceSubsetSettings {
    std::string SkinLevelName;
    std::vector<engine::Ref<engine::GameObject>> Skins;
};

struct SkinReferenceSettings {
    std::string SkinTypeName;
    ::SkinType SkinType = ::SkinType::HEAD;
    std::vector<::SkinReferenceSubsetSettings> SkinReferenceSubsetSettings;
};

struct BaseLevelFlameParticleReferences {
    std::string LevelName;
    engine::Vec3 particleSize{1.f};
    std::vector<engine::Ref<engine::ParticleSystem>> FlameParticles;
    std::vector<engine::Ref<engine::GameObject>> FlameParticleLights;
};

class PlayerBaseLevelSkinController : public MonoSingleton<PlayerBaseLevelSkinController> {
public:
    LevelType levelType = LevelType::BASE;
    std::vector<SkinReferenceSettings> skinReferences;
    std::vector<BaseLevelFlameParticleReferences> flameParticles;
    int SkinChangeThresholdCount = 5;
    int bagSkinLevel = 0;

    void Start() override;
    void SelectAndSetSkin(SkinType skinType, int skinLevel);
    void OpenFlameParticles();
    void SetBagWhenUpgradePanelOpenOrClose(bool activeType);

    // Upgrade level of that kind in the progress record (0 when it has no entry).
    static int UpgradeLevel(PlayerIncrementalType type);
    // Skin step of an upgrade level; a threshold of 0 gives step 0.
    static int StepFor(int level, int threshold) { return threshold == 0 ? 0 : level / threshold; }

private:
    SkinReferenceSettings* Find(SkinType type);
};
