// With no runtime alive (a tool, a static destructor, a test between
// fixtures), every runtime system reads as absent and every query gives its
// "nothing there" answer instead of reaching through a null runtime.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/RoutineSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

TEST(NoRuntime, SystemsAreAbsentAndInputReadsAsIdle) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(InputSystem::Current(), nullptr);
    EXPECT_EQ(UiSystem::Current(), nullptr);
    EXPECT_EQ(TweenSystem::Current(), nullptr);
    EXPECT_EQ(RoutineSystem::Current(), nullptr);
    EXPECT_EQ(CurrentSystem<InputSystem>(), nullptr);
    EXPECT_EQ(FindCurrentSystem<UiSystem>(), nullptr);

    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetMoveAxes(), Vec2(0.f));
    EXPECT_EQ(Input::GetTouch(0).fingerId, Touch{}.fingerId);
}

TEST(NoRuntime, SystemsComeBackWithARuntimeAndGoWithIt) {
    {
        Runtime runtime;
        InputSystem* in = InputSystem::Current();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in, runtime.GetSystem<InputSystem>());
        EXPECT_NE(UiSystem::Current(), nullptr);
    }
    EXPECT_EQ(InputSystem::Current(), nullptr);
    EXPECT_EQ(UiSystem::Current(), nullptr);
}

}  // namespace
}  // namespace engine
