#pragma once
// A headless runtime with a 540x960 window and helpers to build elements and
// press the screen like a finger would.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace engine::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Set(540, 960);
    }
    InputSystem& input() { return *InputSystem::Current(); }
    UiSystem& ui() { return *UiSystem::Current(); }

    // An image placed in canvas units (the canvas is 1080x1920 at this window size).
    Image* Box(const char* name, Transform* parent, Vec2 centre, Vec2 size, Vec2 anchor = Vec2(0.5f)) {
        Image* img = UiFactory::CreateImage(name, parent);
        img->rectTransform()->Place(anchor, size, centre, Vec2(0.5f));
        return img;
    }
    // Screen pixels of a canvas point given from the canvas centre (canvas units, +y up).
    static Vec2 At(Vec2 fromCentre) { return Vec2(270.f, 480.f) + fromCentre * 0.5f; }

    void Tap(Vec2 screen, int finger = 0) {
        input().PushTouchDown(finger, screen);
        StepFrames(1);
        input().PushTouchUp(finger, screen);
        StepFrames(1);
    }
    void Drag(int finger, Vec2 from, Vec2 to, int steps) {
        input().PushTouchDown(finger, from);
        StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            input().PushTouchMove(finger,
                                  glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            StepFrames(1);
        }
    }
};

}  // namespace engine::test
