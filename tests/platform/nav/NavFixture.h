#pragma once
// A small survivor-like world for navigation tests: one surface in the x-y plane
// at z = 5, agents on it, and helpers to run until something holds.
#include <functional>
#include <string>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace engine::test {

class NavFixture : public EngineTest {
protected:
    static constexpr float kZ = 5.f;

    // A 20 x 20 square centred on (0, 0) at z = 5 unless told otherwise.
    NavSurface* MakeSurface(const std::string& name = "surface", Vec3 position = {0.f, 0.f, kZ},
                            Quat rotation = math::Identity, NavPlane plane = NavPlane::XY) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        NavSurface* s = go->AddComponent<NavSurface>();
        s->plane = plane;
        s->walkable.push_back(NavShape::Box({0.f, 0.f}, {20.f, 20.f}));
        return s;
    }

    NavAgent* MakeAgent(const Vec3& position, const std::string& name = "agent") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<NavAgent>();
    }

    // Steps frames until done() holds or the time runs out; true if it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / dt);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    static bool Arrived(const NavAgent* a) { return !a->pathPending() && a->remainingDistance() < 0.5f; }
    static Vec3 Pos(const NavAgent* a) { return a->transform()->position(); }
};

}  // namespace engine::test
