#pragma once
// Base of the game's scripts: a component plus named message handlers
// (animation events call methods by name through GameObject::SendMessage).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class Behaviour : public Component {
public:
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
    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace engine
