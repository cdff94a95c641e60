/*
 * Splits a worker's behaviour into a loop of walking, digging and returning, plus states for
 * idling, doing nothing and going to the rocket. Walking and returning end through a distance
 * check in Execute, digging through a timed routine begun in Enter. The other three never choose a
 * successor, so the switch out of them has to come from outside the states.
 */
#pragma once
// The six states of a mining worker. Each holds its worker and changes its fields;
// Execute runs every physics step.
#include <memory>

#include "core/IState.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"

class WorkerController;

class WorkerDoNothingState final : public IState {
public:
    explicit WorkerDoNothingState(WorkerController* owner) : workerController(owner) {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    WorkerController* workerController;
};

class WorkerIdleState final : public IState {
public:
    explicit WorkerIdleState(WorkerController* owner) : workerController(owner) {}
    void Enter() override;
    void Execute() override {}
    void Exit() override {}
    WorkerController* workerController;
};

class WorkerWalkState final : public IState {
public:
    // Wider than the 0.2 of the return leg, so a worker starts digging from a little way off the
    // spot.
    static constexpr float kArriveDistance = 0.75f;
    explicit WorkerWalkState(WorkerController* owner) : workerController(owner) {}
    void Enter() override;
    void Execute() override;
    void Exit() override {}
    WorkerController* workerController;
};

class WorkerDiggingState final : public IState {
public:
    explicit WorkerDiggingState(WorkerController* owner) : workerController(owner) {}
    void Enter() override;
    void Execute() override {}
    void Exit() override;
    WorkerController* workerController;
    // Exists only between Enter and Exit of a dig; Exit cancels it before letting it go, and the
    // routine checks its token after the wait.
    std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource;

private:
    engine::Task ReturnMiningUnpackTheCollectables(engine::CancellationToken token);
};

class WorkerReturnMiningAreaState final : public IState {
public:
    static constexpr float kArriveDistance = 0.2f;
    explicit WorkerReturnMiningAreaState(WorkerController* owner) : workerController(owner) {}
    void Enter() override;
    void Execute() override;
    void Exit() override {}
    WorkerController* workerController;
};

class WorkerGoRocketState final : public IState {
public:
    static constexpr float kArriveDistance = 1.5f;
    explicit WorkerGoRocketState(WorkerController* owner) : workerController(owner) {}
    void Enter() override;
    void Execute() override;
    void Exit() override {}
    WorkerController* workerController;
};
