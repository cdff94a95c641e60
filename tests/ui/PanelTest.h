#pragma once
// Panel fixture: the shipped configuration loaded anew, a 540x960 window (the
// canvas is 1080x1920), and helpers that press the screen like a finger.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CoreScenes.h"
#include "core/Money.h"
#include "platform/input/InputSystem.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/ConfiguredTest.h"

class PanelTest : public engine::test::ConfiguredTest {
protected:
    void SetUp() override {
        ConfiguredTest::SetUp();
        engine::Screen::Set(540, 960);
        CoreScenes::Register(runtime().Scenes());
    }
    static void SetMoney(float m) { vantro::MoneyKit::Money::SetMoney(m, "test"); }
    static float Money() { return vantro::MoneyKit::Money::GetMoney(); }

    // A finger press and release at the centre of an element.
    void Tap(const engine::Component* element) {
        ASSERT_NE(element, nullptr);
        engine::RectTransform* r = engine::RectTransform::Of(element->gameObject());
        ASSERT_NE(r, nullptr);
        const engine::Vec2 at = r->LocalPointToScreenPoint(r->rect().center());
        auto& input = *engine::InputSystem::Current();
        input.PushTouchDown(0, at);
        StepFrames(1);
        input.PushTouchUp(0, at);
        StepFrames(1);
    }
};
