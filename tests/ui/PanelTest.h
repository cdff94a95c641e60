#pragma once
// Panel fixture: the shipped configuration loaded anew, a 540x960 window (the
// canvas is 1080x1920), and helpers that press the screen like a finger.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ChronometerSettingsData.h"
#include "core/CoreScenes.h"
#include "core/DataAssets.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/Money.h"
#include "core/MoneySettings.h"
#include "core/TransitionSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineTest.h"

class PanelTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Set(540, 960);
        Unload();
        CoreScenes::Register(runtime().Scenes());
    }
    void TearDown() override {
        EngineTest::TearDown();
        Unload();
    }
    static void Unload() {
        vantro::GlobalData::Unload();
        GameSettings::Unload();
        vantro::MoneyKit::MoneySettings::Unload();
        vantro::SceneTransitionKit::TransitionSettings::Unload();
        vantro::GameToolkit::ChronometerSettingsData::Unload();
        DataAssets::UnloadAll();
    }
    GameData& data() { return *vantro::GlobalData::GameData(); }
    static void SetMoney(float m) { vantro::MoneyKit::Money::SetMoney(m, "test"); }
    static float Money() { return vantro::MoneyKit::Money::GetMoney(); }

    // A finger press and release at the centre of an element.
    void Tap(const engine::Component* element) {
        ASSERT_NE(element, nullptr);
        engine::RectTransform* r = engine::RectTransform::Of(element->gameObject());
        ASSERT_NE(r, nullptr);
        const engine::Vec2 at = r->LocalPointToScreenPoint(r->rect().center());
        auto& input = engine::InputSystem::Current();
        input.PushTouchDown(0, at);
        StepFrames(1);
        input.PushTouchUp(0, at);
        StepFrames(1);
    }

    std::filesystem::path SaveFile() const { return dataDir.path() / "GameData.txt"; }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
