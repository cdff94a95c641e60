#pragma once
// Base of the game's scripts: a component with routines, delayed method calls
// and named message handlers (animation events call methods by name through
// GameObject::SendMessage).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Task.h"

namespace engine {

class Behaviour : public Component {
public:
    // --- routines (RoutineSystem.h has the contract)
    // Bound to this behaviour: ends when its object is deactivated or
    // destroyed. Refused (one warning) while the object is inactive.
    Routine StartRoutine(Task task);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    // --- delayed calls of a method of this behaviour, in game time
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeMethod(AsMethod(method), delay, -1.0);
    }
    // First call after `delay`, then every `rate` seconds (at most once per frame).
    template <typename T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        InvokeMethod(AsMethod(method), delay, CheckedRate(rate));
    }
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        CancelMethod(AsMethod(method));
    }
    void CancelInvoke();
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingMethod(AsMethod(method));
    }
    bool IsInvoking() const;

    // --- messages
    // Registers a handler reachable by name; registering a name again replaces it.
    void AddMessageHandler(std::string name, std::function<void()> handler) {
        for (auto& [n, h] : messages_)
            if (n == name) {
                h = std::move(handler);
                return;
            }
        messages_.emplace_back(std::move(name), std::move(handler));
    }
    // Runs the handler of that name if there is one.
    bool HandleMessage(std::string_view name) {
        for (auto& [n, h] : messages_)
            if (n == name) {
                h();
                return true;
            }
        return false;
    }

private:
    using Method = void (Behaviour::*)();
    template <typename T>
    static Method AsMethod(void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "Invoke takes a method of a Behaviour");
        return static_cast<Method>(method);
    }
    static double CheckedRate(float rate);
    void InvokeMethod(Method method, double delay, double rate);
    void CancelMethod(Method method);
    bool IsInvokingMethod(Method method) const;

    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace engine
