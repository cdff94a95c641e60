#pragma once
// Base of everything that lives in a scene, and the weak handle to it.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every handle to it. `generation` changes when a
// pooled object is recycled, so a handle taken in one life does not reach the next.
struct Life {
    bool alive = true;
    std::uint32_t generation = 0;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    std::uint32_t Generation() const { return life_->generation; }
    // Invalidates every handle taken so far without destroying the object (pools call this).
    void BumpGeneration() { ++life_->generation; }
    const std::shared_ptr<Life>& LifeBlock() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

// Weak handle: reads as null once the object is destroyed (or recycled by a pool).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <typename U>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* p = nullptr) {
        if (p) {
            ptr_ = p;
            life_ = static_cast<const Object*>(p)->LifeBlock();
            generation_ = life_->generation;
        } else {
            ptr_ = nullptr;
            life_.reset();
        }
    }
    T* Get() const { return life_ && life_->alive && life_->generation == generation_ ? ptr_ : nullptr; }
    // The object while it exists, in whatever life (for re-taking a handle after a recycle).
    T* GetAnyLife() const { return life_ && life_->alive ? ptr_ : nullptr; }
    // Takes the handle again in the object's current life.
    void Renew() {
        if (life_ && life_->alive) generation_ = life_->generation;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
