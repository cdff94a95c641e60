#pragma once
// The reading side of a cancellation: routines pass one to their waits, and a
// cancelled wait yields false so the routine decides what runs next. Copies
// share the state of their CancellationTokenSource; a default token never
// cancels. Main thread only (the count is not atomic).
#include <cstddef>
#include <cstdint>

namespace engine {

namespace detail {
struct CancelState {
    std::int32_t refs = 0;
    bool cancelled = false;
    // Recycled through a per-thread free list, so replacing a source (every
    // entry into a hold area) allocates nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    CancellationToken(const CancellationToken& o) noexcept : state_(o.state_) { Retain(); }
    CancellationToken(CancellationToken&& o) noexcept : state_(o.state_) { o.state_ = nullptr; }
    CancellationToken& operator=(const CancellationToken& o) noexcept {
        if (state_ != o.state_) {
            Release();
            state_ = o.state_;
            Retain();
        }
        return *this;
    }
    CancellationToken& operator=(CancellationToken&& o) noexcept {
        if (this != &o) {
            Release();
            state_ = o.state_;
            o.state_ = nullptr;
        }
        return *this;
    }
    ~CancellationToken() { Release(); }

    // A token that is never cancelled.
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    bool operator==(const CancellationToken& o) const { return state_ == o.state_; }
    // For the routine system, which checks waits without copying tokens.
    const detail::CancelState* RawState() const { return state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(detail::CancelState* s) noexcept : state_(s) { Retain(); }
    void Retain() noexcept {
        if (state_) ++state_->refs;
    }
    void Release() noexcept {
        if (state_ && --state_->refs == 0) delete state_;
        state_ = nullptr;
    }

    detail::CancelState* state_ = nullptr;
};

}  // namespace engine
