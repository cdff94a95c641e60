#pragma once
// The collect area: shows the planet's store of mined pieces as a stack of
// pooled piece objects (one per whole piece), a counter and a fill gauge, and
// hands the whole store to the player on entry (GameData.MeteorParts).
//
// The stack is changed only when the store changes by whole pieces; pieces
// come from pool 0 and go back to it, so growing and emptying the stack
// creates and destroys nothing.
#include <vector>

#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
struct PlanetAreaSettingsHolder;

class MiningCollectTriggerController : public engine::Behaviour {
public:
    PlanetType planetType = PlanetType::PLANET_1;
    float heightOffset = 0.f;
    engine::Vec3 pieceScale{0.35f};
    // The slots of one stack layer, in filling order.
    std::vector<engine::Ref<engine::Transform>> transforms;
    engine::Ref<engine::Text> pieceCountText;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Transform> canvasTransform;
    float canvasScaleUpIncreaseValue = 0.15f;
    float canvasScaleUpDuration = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> instantiatedObjects;
    std::int32_t currentIndex = 0;
    engine::Vec3 canvasScaleHolder{1.f};
    bool isCanvasTweenPlaying = false;
    engine::Sequence collectableObjectSeq;
    engine::Tween canvasTween;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Collect();
    void AddObject();
    void RemoveObject();
    void SetAddOrRemoveObject();
    void SetPieceCountUIs();
    void SetPieceCountText(int pieceCount);
    void SetFillImage(int pieceCount, int total);
    void PlayCanvasTween();
    void StopCanvasTween();

private:
    PlanetAreaSettingsHolder* Holder() const;
    bool IsActivePlanet() const;
    bool NoWorkerRescued() const;
    int shownCount_ = -1;
};
