#pragma once
// The HUD's boss bar (red fill over a white trail) with the boss's name, and
// the "boss defeated" banner.
#include <array>
#include <string>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BossPanelController : public MonoSingleton<BossPanelController> {
public:
    engine::Ref<engine::Image> RedHealthBar;
    engine::Ref<engine::Image> WhiteHealthBar;
    engine::Ref<engine::Text> bossNameText;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> bossDiedPanel;
    // Indexed by BossType.
    std::array<std::string, 3> bossNames{"FIRE TITAN", "VENOM BRUTE", "STORM KING"};

    void ActiveBossBar(BossType bossType);
    void ShakeHealthBar();
    void BossIsDied();
    engine::Task BossDiedPanelSeq();

private:
    engine::Vec2 barHome_{0.f};
    bool barHomeSet_ = false;
};
