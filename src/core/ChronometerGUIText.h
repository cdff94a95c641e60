#pragma once
// Draws the stopwatch at the top of the screen, over its full width and 200
// units high, while ChronometerSettingsData.displayInGame is set; the style
// follows the settings every time the interface is drawn.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace vantro::GameToolkit {

class ChronometerGUIText : public engine::Behaviour {
public:
    // The label; built on a screen canvas of its own when left empty.
    engine::Ref<engine::Text> textStyle;
    static inline engine::Ref<ChronometerGUIText> instance;

    static constexpr int kSortingOrder = 29000;
    static constexpr float kHeight = 200.f;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace vantro::GameToolkit
