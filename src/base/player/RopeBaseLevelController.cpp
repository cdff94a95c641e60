/*
 * Moves one end of a cable in one of two ways. On a survivor level Start launches a delayed
 * routine that raises isFollowThePoint, and from then on Update places the object relative to
 * followPoint until PullThePlayer lowers the flag. ConnectTheCable instead runs a tween sequence
 * through the connect points and ends by parenting the object to the last one.
 */
#include "base/player/RopeBaseLevelController.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;
using engine::Vec3;

void RopeBaseLevelController::Start() {
    if (levelType == LevelType::SURVIVOR) StartRoutine(StartFollowing());
}

engine::Task RopeBaseLevelController::StartFollowing() {
    co_await engine::Seconds(0.5);
    if (engine::Rigidbody* rb = gameObject()->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
    isFollowThePoint = true;
}

void RopeBaseLevelController::Update() {
    if (levelType != LevelType::SURVIVOR || !isFollowThePoint) return;
    if (engine::Transform* p = followPoint.Get()) transform()->SetPosition(p->position() - decreaseVector);
}

void RopeBaseLevelController::ConnectTheCable() {
    if (ropeConnectPoints.empty()) {
        engine::Log::Error("RopeBaseLevelController: no connect points to fasten the cable to");
        return;
    }
    ropeConnectPointsPositions.clear();
    // The last point stays out of the path because the closing callback attaches to it: 4 points
    // give a path through the first 3.
    for (size_t i = 0; i + 1 < ropeConnectPoints.size(); ++i)
        if (engine::Transform* p = ropeConnectPoints[i].Get())
            ropeConnectPointsPositions.push_back(p->position());
    engine::Transform* self = transform();
    // Kills a sequence that is still running, so that two never move the same transform.
    ropeMovementSequence.Kill();
    ropeMovementSequence = Tweens::NewSequence(this);
    // With a duration of 2 the path takes 1.75 s and the closing moves the other 0.25 s. A single
    // connect point leaves no path, and the callback alone does the work.
    if (!ropeConnectPointsPositions.empty())
        ropeMovementSequence.Append(Tweens::Path(self, ropeConnectPointsPositions,
                                                 std::max(0.f, duration - 0.25f),
                                                 engine::PathType::CatmullRom, 10));
    ropeMovementSequence.AppendCallback([this] {
        engine::Transform* last = ropeConnectPoints.back().Get();
        if (!last) return;
        engine::Transform* end = transform();
        end->SetParent(last, true);
        // Local zero is the last point's own position and rotation, so both tweens finish exactly
        // on it.
        Tweens::MoveLocal(end, Vec3(0.f), 0.25f);
        Tweens::RotateLocal(end, Vec3(0.f), 0.25f);
    });
}

void RopeBaseLevelController::PullThePlayer() {
    if (levelType != LevelType::SURVIVOR) return;
    if (engine::Rigidbody* rb = gameObject()->GetComponent<engine::Rigidbody>()) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->SetMass(1000.f);
    }
    // Has to be cleared along with the move, or the next Update would put the object back beside
    // followPoint.
    isFollowThePoint = false;
    transform()->SetPosition(Vec3(0.f, -100.f, 0.f));
}
