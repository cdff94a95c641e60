#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects in creation order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    std::string name_;
    std::vector<GameObject*> roots_;
    bool loaded_ = true;
};

}  // namespace engine
