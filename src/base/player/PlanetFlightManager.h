#pragma once
// The base level's rocket: reveals won parts, shows the launch area once the
// rocket is whole, flies the player to the next planet and lands there on the
// first visit.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"
#include "platform/tween/Sequence.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

struct RocketPartReferences {
    ::RocketPartType RocketPartType = ::RocketPartType::UnderPart;
    engine::Ref<engine::GameObject> RocketPart;
    engine::Ref<engine::GameObject> RocketFadePart;
    std::vector<engine::Ref<engine::GameObject>> RocketUIParts;
};

class PlanetFlightManager : public MonoSingleton<PlanetFlightManager> {
public:
    // The launch hold area; hidden until the rocket is whole.
    engine::Ref<engine::GameObject> planetFlightTriggerArea;
    engine::Ref<engine::Transform> rocketMainPartTransform;
    engine::Ref<engine::GameObject> tutorialArrow;
    engine::Ref<engine::GameObject> infoPanel;
    std::vector<RocketPartReferences> rocketWillOpenParts;
    engine::Ref<engine::Transform> playerRocketLandPosTransform;
    engine::Ref<engine::Transform> rocketPlatformTransform;
    std::vector<engine::Ref<engine::ParticleSystem>> rocketFlameParticles;
    int nextLevelIndex = 1;
    LevelNames loadLevel = LevelNames::BaseLevel_2;

    int _awardPartCount = 0;
    bool isAllGained = false;
    bool isAllShowed = false;
    engine::Sequence rocketWillOpenSeq;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    // After the player has boarded: the rocket lifts off and the next planet loads.
    void PlayFlyWithRocketSequence();
    void PlayRocketLandSequence();
    engine::Task AwardForRocketAnimation();
    void OpenParts();
    void PlayRocketFlameParticles();
    void StopRocketFlameParticles();

    // The planet a level belongs to.
    static PlanetType PlanetOf(LevelNames level);
    // The player has jumped out of the landed rocket.
    bool HasLanded() const { return landed_; }

private:
    engine::Task StartSequence();
    bool IsLaterPlanetFirstOpening() const;
    void ShowPart(RocketPartReferences& part);
    bool landingPending_ = false;
    bool launched_ = false;
    bool landed_ = false;
    engine::Ref<engine::Transform> landPlayer_;
    engine::Vec3 landPlayerScale_{1.f};
    engine::Sequence launchSeqA_, launchSeqB_, landSeq_;
};
