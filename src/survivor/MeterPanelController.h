#pragma once
// The altitude meter: metres = the player's world height, boss markers along
// the meter (check marks for defeated bosses) and the high score update. The
// meter spans local y -500 (height 0) to +500 (maxHeight).
#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

struct BossIndicators {
    BossType bossType = BossType::Boss_Fire;
    engine::Ref<engine::Image> image;
    float enterHeight = 0.f;
    float bossHeight = 0.f;
    BossAlignment alignment = BossAlignment::Center;
    std::shared_ptr<const engine::Sprite> icon;
    std::shared_ptr<const engine::Sprite> meterIcon;
    engine::Ref<engine::Image> checkMark;
    bool isFinalBoss = false;
};

class MeterPanelController : public MonoSingleton<MeterPanelController> {
public:
    engine::Ref<engine::GameObject> meterPanel;
    engine::Ref<engine::Transform> playerIcon;
    engine::Ref<engine::Text> meterText;
    engine::Ref<engine::Image> meterImage;
    BossType currentBossType = BossType::Boss_Fire;
    std::vector<BossIndicators> bossIndicators;
    float maxHeight = 150.f;
    engine::Ref<engine::Transform> _player;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ShowMeterPanel();
    void HideMeterPanel();
    void DoPunchMeterPanel();
    void SetBossIcons();
    void CheckDefeatedBoses();
    void SetPlayerIconPosition();
    void CheckHighScore();
    void SetBossMeter(BossType bossType);
    void ShowBossCheckMark(BossType bossType);

private:
    float PlayerHeight() const;
};
