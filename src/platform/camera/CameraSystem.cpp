/*
 * Holds the lists of enabled cameras, virtual cameras and brains, and steps each brain in the
 * update it asks for. Components add and remove themselves as they are enabled and disabled; the
 * lists store plain pointers, so an entry must be removed before its object dies. Brains ask
 * HighestPriority which virtual camera should be live.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace engine {
namespace {
// Adding twice keeps one entry, so a brain is not stepped twice per frame.
template <typename T>
void AddUnique(std::vector<T*>& v, T& x) {
    if (std::find(v.begin(), v.end(), &x) == v.end()) v.push_back(&x);
}
template <typename T>
void Erase(std::vector<T*>& v, T& x) {
    v.erase(std::remove(v.begin(), v.end(), &x), v.end());
}
}  // namespace

void CameraSystem::Add(Camera& c) {
    AddUnique(cameras_, c);
}
void CameraSystem::Remove(Camera& c) {
    Erase(cameras_, c);
}
void CameraSystem::Add(VirtualCamera& v) {
    AddUnique(vcams_, v);
}
void CameraSystem::Remove(VirtualCamera& v) {
    Erase(vcams_, v);
}
void CameraSystem::Add(CameraBrain& b) {
    AddUnique(brains_, b);
}
void CameraSystem::Remove(CameraBrain& b) {
    Erase(brains_, b);
}

// Cameras drawing to a texture are skipped in both passes; the tag outranks list order.
Camera* CameraSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (!c->targetTexture && c->gameObject()->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras_)
        if (!c->targetTexture) return c;
    return nullptr;
}

VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : vcams_) {
        // On equal priority the larger activation serial wins.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationSerial() > best->activationSerial()))
            best = v;
    }
    return best;
}

void CameraSystem::OnFixedStep(float fixedDt) {
    // Indexing and rereading the size stays valid if a step makes the list grow, which could
    // invalidate iterators.
    for (size_t i = 0; i < brains_.size(); ++i)
        if (brains_[i]->updateMethod == BrainUpdateMethod::FixedUpdate) brains_[i]->ManualUpdate(fixedDt);
}

void CameraSystem::OnLateUpdate(float dt) {
    for (size_t i = 0; i < brains_.size(); ++i) {
        CameraBrain* b = brains_[i];
        // Only late-update brains can switch to unscaled time; fixed ones get the fixed step.
        if (b->updateMethod == BrainUpdateMethod::LateUpdate)
            b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : dt);
    }
}

}  // namespace engine
