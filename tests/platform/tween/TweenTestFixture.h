#pragma once
// Shared fixture of the tween tests: a headless runtime (60 fps, 50 Hz fixed
// steps) and helpers to make objects and read their transforms.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineTest.h"

namespace engine::test {

class TweenTest : public EngineTest {
protected:
    Transform* MakeTransform(const std::string& name = "obj") {
        return GameObject::Create(name)->transform();
    }
    // Frames of 1/60 s in `seconds` (rounded).
    static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }
};

inline void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace engine::test
