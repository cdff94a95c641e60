#pragma once
// The jump pad's label: "SPACE" typed letter by letter, then "  JUMP" blinks
// on and off three times, and the cycle starts over.
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"
#include "platform/ui/Text.h"

class InfoPanelUIEffectController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> uiText;
    float letterInterval = 0.1f;
    float secondWordInterval = 0.5f;
    float loopInterval = 1.f;
    std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource;

    engine::Task WriteTextLoop(std::string text, engine::CancellationToken token);
    engine::Task WriteText(std::string text, engine::CancellationToken token);

    void Start() override;
    void OnDestroy() override;

private:
    void SetLabel(const std::string& s);
};
