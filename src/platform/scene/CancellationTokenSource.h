#pragma once
// The owning side of a cancellation. Cancel() is sticky: every token taken
// from this source, before or after, reports the cancellation. Dropping a
// source does not cancel its tokens. Movable, not copyable; a moved-from
// source is empty (its Token() never cancels, Cancel() does nothing).
#include "platform/scene/CancellationToken.h"

namespace engine {

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(new detail::CancelState) { state_->refs = 1; }
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&& o) noexcept : state_(o.state_) { o.state_ = nullptr; }
    CancellationTokenSource& operator=(CancellationTokenSource&& o) noexcept {
        if (this != &o) {
            Release();
            state_ = o.state_;
            o.state_ = nullptr;
        }
        return *this;
    }
    ~CancellationTokenSource() { Release(); }

    void Cancel() {
        if (state_) state_->cancelled = true;
    }
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    // Recycled like their state: the game keeps sources on the heap
    // (make_unique per hold, dig cycle or popup), and that must not allocate once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    CancellationToken Token() const { return state_ ? CancellationToken(state_) : CancellationToken(); }

private:
    void Release() noexcept {
        if (state_ && --state_->refs == 0) delete state_;
        state_ = nullptr;
    }
    detail::CancelState* state_ = nullptr;
};

}  // namespace engine
