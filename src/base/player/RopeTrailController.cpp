/*
 * Sends the object along the path points before the last and then makes it jump onto the last, as
 * one sequence. A repeated call kills the earlier sequence and reads the positions afresh.
 */
#include "base/player/RopeTrailController.h"

#include <algorithm>

#include "platform/fx/TrailRenderer.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;

void RopeTrailController::ConnectTheCable() {
    if (pathPointTransforms.empty()) {
        engine::Log::Error("RopeTrailController: no path points");
        return;
    }
    if (engine::TrailRenderer* t = trail.Get()) t->emitting = true;
    pathPoints.clear();
    for (size_t i = 0; i + 1 < pathPointTransforms.size(); ++i)
        if (engine::Transform* p = pathPointTransforms[i].Get()) pathPoints.push_back(p->position());
    engine::Transform* last = pathPointTransforms.back().Get();
    engine::Transform* self = transform();
    pathTween.Kill();
    pathTween = Tweens::NewSequence(this);
    // The jump takes 1 s of pathDuration, so a value of 2 leaves 1 s for the path; with a single
    // point there is only the jump.
    if (!pathPoints.empty())
        pathTween.Append(Tweens::Path(self, pathPoints, std::max(0.f, pathDuration - 1.f)));
    if (last) pathTween.Append(Tweens::Jump(self, last->position(), 2.f, 1, 1.f));
}
