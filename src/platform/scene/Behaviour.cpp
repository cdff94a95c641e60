/*
 * Forwards a script's routines and delayed calls to the RoutineSystem. Starting work goes through
 * RoutineSystem::Current(), while stopping, cancelling and asking about one method look the system
 * up in the current Runtime. Those paths first test firstRoutine_ or invokeCount_, so a behaviour
 * with nothing pending skips the lookup.
 */
#include "platform/scene/Behaviour.h"

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/RoutineSystem.h"

namespace engine {

Routine Behaviour::StartRoutine(Task task) {
    RoutineSystem* sys = RoutineSystem::Current();
    if (!sys) {
        Log::Error("StartRoutine: no running Runtime");
        return {};
    }
    return sys->Start(std::move(task), this);
}

void Behaviour::StopRoutine(const Routine& routine) {
    // Only this behaviour's own routines, as the name promises.
    if (firstRoutine_ < 0) return;
    if (Runtime* rt = Runtime::Current())
        if (RoutineSystem* sys = rt->GetSystem<RoutineSystem>()) sys->StopOwned(*this, routine);
}

void Behaviour::StopAllRoutines() {
    // firstRoutine_ is the head of this behaviour's routine list, and -1 means the list is empty.
    if (firstRoutine_ < 0) return;
    if (Runtime* rt = Runtime::Current())
        if (RoutineSystem* sys = rt->GetSystem<RoutineSystem>()) sys->StopAll(*this);
}

double Behaviour::CheckedRate(float rate) {
    // Negated so that NaN, which fails every comparison, is caught too: -2 and NaN both become 0.
    // A negative rate must not get through, because Invoke passes -1 to ask for a single call.
    if (!(rate >= 0.f)) {
        Log::Warn("InvokeRepeating: rate {} is not a duration; calling every frame instead", rate);
        return 0.0;
    }
    return rate;
}

void Behaviour::InvokeMethod(Method method, double delay, double rate) {
    if (RoutineSystem* sys = RoutineSystem::Current()) sys->Invoke(*this, method, delay, rate);
}

void Behaviour::CancelMethod(Method method) {
    if (invokeCount_ == 0) return;
    if (Runtime* rt = Runtime::Current())
        if (RoutineSystem* sys = rt->GetSystem<RoutineSystem>()) sys->CancelInvoke(*this, method);
}

void Behaviour::CancelInvoke() {
    if (invokeCount_ == 0) return;
    if (Runtime* rt = Runtime::Current())
        if (RoutineSystem* sys = rt->GetSystem<RoutineSystem>()) sys->CancelInvokes(*this);
}

bool Behaviour::IsInvokingMethod(Method method) const {
    if (invokeCount_ == 0) return false;
    Runtime* rt = Runtime::Current();
    RoutineSystem* sys = rt ? rt->GetSystem<RoutineSystem>() : nullptr;
    return sys && sys->IsInvoking(*this, method);
}

bool Behaviour::IsInvoking() const {
    return invokeCount_ > 0;
}

}  // namespace engine
