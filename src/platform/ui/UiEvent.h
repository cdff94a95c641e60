#pragma once
// A listener list for UI callbacks (clicks, value changes). Listeners run in
// the order they were added. Adding or removing during Invoke is safe: a
// listener added during Invoke first runs on the next Invoke, a removed one
// does not run again. Invoking allocates nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Handle = std::uint32_t;

    Handle AddListener(std::function<void(Args...)> fn) {
        const Handle h = ++lastHandle_;
        // Never grow the list a running Invoke walks: park additions until it ends.
        (depth_ > 0 ? pending_ : listeners_).push_back({h, std::move(fn)});
        return h;
    }
    // Removing an unknown or already removed handle does nothing.
    void RemoveListener(Handle h) {
        for (auto* list : {&listeners_, &pending_})
            for (auto& l : *list)
                if (l.handle == h) {
                    l.handle = 0;
                    dirty_ = true;
                }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.handle = 0;
        for (auto& l : pending_) l.handle = 0;
        dirty_ = true;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l.handle != 0;
        for (const auto& l : pending_) n += l.handle != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i)
            if (listeners_[i].handle != 0) listeners_[i].fn(args...);
        --depth_;
        Compact();
    }

private:
    struct Listener {
        Handle handle;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        if (depth_ > 0) return;
        if (!pending_.empty()) {
            for (auto& l : pending_) listeners_.push_back(std::move(l));
            pending_.clear();
        }
        if (!dirty_) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.handle == 0; });
        dirty_ = false;
    }
    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    Handle lastHandle_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
