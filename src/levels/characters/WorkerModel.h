#pragma once
// A mining worker: a small, round miner in blue overalls and a yellow hard
// hat with a lamp, carrying a pickaxe.
//
//   Worker                      root, at the feet
//   └ WorkerModel               Animator ("Worker" or "CagedWorker"); event receivers
//     └ Hips > Spine > Chest > Neck > Head, Chest > ArmL|R > ForearmL|R > HandL|R,
//       HandR > Pickaxe > SparklePoint (the axe tip), Hips > LegL|R > ShinL|R > FootL|R
//
// The caged worker has no pickaxe and plays "CagedWorker" (trigger "Excited").
namespace engine {
class GameObject;
class Transform;
class Animator;
}  // namespace engine

struct WorkerModel {
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* sparklePoint = nullptr;  // null for the caged worker

    // `look` varies the shirt and beard so a crew does not look cloned.
    static WorkerModel Build(int look = 0);
    static WorkerModel BuildCaged(int look = 0);

private:
    static WorkerModel Make(int look, bool caged);
};
