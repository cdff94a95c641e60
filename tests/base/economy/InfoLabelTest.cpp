#include <gtest/gtest.h>

#include "base/economy/InfoPanelUIEffectController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineTest.h"

namespace {

class InfoLabel : public engine::test::EngineTest {};

// One cycle: five letters at 0.1 s, three blinks of 0.5 s + 0.5 s, a 1 s pause: 4.5 s.
TEST_F(InfoLabel, TypesSpaceThenBlinksJumpAndRepeats) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Label");
    engine::Text* text = engine::UiFactory::CreateText("Text", canvas->transform(), "", 40.f);
    auto* label = text->gameObject()->AddComponent<InfoPanelUIEffectController>();
    label->uiText.Reset(text);
    StepFrames(1);  // start-up: "S" at once
    const struct {
        double at;
        const char* shows;
    } samples[] = {{0.25, "SPA"},         {0.75, "SPACE"}, {1.25, "SPACE"},
                   {1.75, "SPACE  JUMP"}, {2.25, "SPACE"}, {3.75, "SPACE  JUMP"},
                   {4.25, "SPACE  JUMP"}, {4.55, "S"},     {4.75, "SPA"}};
    double t = 0.0;
    for (const auto& s : samples) {
        StepSeconds(s.at - t);
        t = s.at;
        EXPECT_EQ(text->text, s.shows) << "at " << s.at << " s";
    }
    // Destroying the label ends the loop.
    engine::Destroy(text->gameObject());
    StepSeconds(5.0);
}

}  // namespace
