#pragma once
// Per-scene manager access. Instance() returns the stored component while its
// object lives; otherwise it finds an active one in the loaded scenes, or
// creates an object named after the type with a fresh component. The stored
// handle is weak, so a scene change that destroys the manager is noticed on the
// next access. A second component of the same type may exist; the first found wins.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/log/Assert.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace om::detail {
// "vantro::Foo" -> "Foo": objects are named after the type alone.
inline std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace om::detail

template <typename T>
class MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = instance.Get()) return t;
        engine::Runtime* runtime = engine::Runtime::Current();
        ENGINE_ASSERT(runtime, "MonoSingleton::Instance needs a running runtime");
        if (!runtime) return nullptr;
        T* found = nullptr;
        runtime->Scenes().ForEachObject([&](engine::GameObject& go) {
            if (!go.activeInHierarchy() || go.IsDestroying()) return true;
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        if (!found)
            found = engine::GameObject::Create(om::detail::UnqualifiedTypeName(typeid(T)))->AddComponent<T>();
        instance.Reset(found);
        return found;
    }

protected:
    static inline engine::Ref<T> instance;
};
