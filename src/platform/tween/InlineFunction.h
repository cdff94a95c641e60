#pragma once
// A callable stored inside the object (no heap), for tween setters and
// callbacks. A capture larger than the buffer is a compile error rather than
// a silent allocation. With Trivial = true the capture must be trivially
// copyable (pointers, numbers, vectors): the holder then copies it as bytes
// and never runs a destructor, which keeps the per-frame setter call cheap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Sig, std::size_t Capacity, bool Trivial = false>
class InlineFunction;

template <typename R, typename... A, std::size_t Capacity, bool Trivial>
class InlineFunction<R(A...), Capacity, Trivial> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <
        typename F, typename D = std::decay_t<F>,
        typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit on purpose, lambdas convert
        static_assert(
            sizeof(D) <= Capacity,
            "tween callable captures too much: capture pointers (or a target object) instead of values");
        static_assert(alignof(D) <= 8, "over-aligned capture");
        if constexpr (Trivial) {
            static_assert(
                std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>,
                "tween setters and getters must capture only trivially copyable values (pointers, numbers)");
        } else {
            static_assert(std::is_nothrow_move_constructible_v<D>, "callable must be nothrow movable");
            manage_ = &Manage<D>;
        }
        ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        invoke_ = &Invoke<D>;
    }

    // Trivial holders are plain bytes: every special member is the default one.
    InlineFunction(const InlineFunction&) requires Trivial = default;
    InlineFunction& operator=(const InlineFunction&) requires Trivial = default;
    InlineFunction(InlineFunction&&) requires Trivial = default;
    InlineFunction& operator=(InlineFunction&&) requires Trivial = default;
    ~InlineFunction() requires Trivial = default;

    InlineFunction(InlineFunction&& o) noexcept requires(!Trivial) { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept requires(!Trivial) {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    ~InlineFunction() requires(!Trivial) { Reset(); }

    void Reset() {
        if constexpr (!Trivial) {
            if (manage_) manage_(buf_, nullptr);
            manage_ = nullptr;
        }
        invoke_ = nullptr;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    // The stored capture, as bytes (for holders that share one capture between two callables).
    const unsigned char* Storage() const { return buf_; }
    R operator()(A... a) const { return invoke_(const_cast<unsigned char*>(buf_), std::forward<A>(a)...); }

private:
    template <typename D>
    static R Invoke(unsigned char* buf, A... a) {
        return (*std::launder(reinterpret_cast<D*>(buf)))(std::forward<A>(a)...);
    }
    // dst == nullptr: destroy src; else move src into dst and destroy src.
    template <typename D>
    static void Manage(unsigned char* src, unsigned char* dst) {
        D* s = std::launder(reinterpret_cast<D*>(src));
        if (dst) ::new (static_cast<void*>(dst)) D(std::move(*s));
        s->~D();
    }
    void MoveFrom(InlineFunction& o) requires(!Trivial) {
        if (o.manage_) o.manage_(o.buf_, buf_);
        manage_ = o.manage_;
        o.manage_ = nullptr;
        invoke_ = o.invoke_;
        o.invoke_ = nullptr;
    }

    using InvokeFn = R (*)(unsigned char*, A...);
    using ManageFn = void (*)(unsigned char*, unsigned char*);
    struct Empty {};

    InvokeFn invoke_ = nullptr;
    [[no_unique_address]] std::conditional_t<Trivial, Empty, ManageFn> manage_{};
    alignas(8) unsigned char buf_[Capacity]{};
};

}  // namespace engine
