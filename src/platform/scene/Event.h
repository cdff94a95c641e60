#pragma once
// Ordered multicast event, main thread only.
//
//   Event<int, float> hit;                   // handlers return void
//   Event<GameObject*(int)> take;            // handlers return a result
//   hit.Add<&Enemy::OnHit>(this);            // identity: object + method (fastest form)
//   hit.Add(this, &Enemy::OnHit);            // the same handler, method given at run time
//   hit.Remove<&Enemy::OnHit>(this);         // either form removes either; absent: nothing happens
//   EventToken t = hit.Add([](int, float) {...});  // other callables are removed by token
//   hit.Raise(3, 0.5f);
//
// Handlers run in the order they were added; adding one twice calls it twice,
// and Remove takes out the last match. Raise walks a snapshot: handlers added
// or removed while it runs take effect from the next raise on (a handler
// removed during a raise still gets that raise). An event with a result gives
// the last handler's result, or a value-initialised R when it has no handler.
// Raising allocates nothing; an event must outlive its own raise.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Removes a handler that has no identity of its own (a lambda).
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail {

struct MethodProbe {
    void Method();
};
using MethodBytes = unsigned char[sizeof(void(MethodProbe::*)())];

// One address per class: part of a handler's identity.
template <typename U>
struct EventTypeTag {
    static constexpr char id = 0;
};

template <typename M>
struct MethodClass;
template <typename R, typename U, typename... A>
struct MethodClass<R (U::*)(A...)> {
    using type = U;
};
template <typename R, typename U, typename... A>
struct MethodClass<R (U::*)(A...) const> {
    using type = const U;
};

// Small plain arguments travel in registers; others by reference.
template <typename A>
using EventParam = std::conditional_t<std::is_trivially_copyable_v<std::remove_reference_t<A>> &&
                                          sizeof(std::remove_reference_t<A>) <= 16 && !std::is_reference_v<A>,
                                      A, A&>;

template <typename R, typename... A>
class EventCore {
public:
    EventCore() = default;
    EventCore(const EventCore&) = delete;
    EventCore& operator=(const EventCore&) = delete;
    ~EventCore() {
        if (cur_ && cur_->readers == 0) delete cur_;
    }

    // --- object + method known at compile time: one call per handler
    template <auto M, typename T>
    void Add(T* object) {
        using U = typename MethodClass<decltype(M)>::type;
        if (!object) return;
        Handler h = Identity(static_cast<U*>(object), M);
        h.thunk = &CallFixed<std::remove_const_t<U>, M>;
        Append(h, {});
    }
    template <auto M, typename T>
    void Remove(T* object) {
        using U = typename MethodClass<decltype(M)>::type;
        RemoveMatch(Identity(static_cast<U*>(object), M));
    }
    template <auto M, typename T>
    bool Contains(T* object) const {
        using U = typename MethodClass<decltype(M)>::type;
        return Find(Identity(static_cast<U*>(object), M)) >= 0;
    }

    // --- object + method given at run time
    template <typename T, typename U>
    void Add(T* object, R (U::*method)(A...)) {
        AddMethod(static_cast<U*>(object), method);
    }
    template <typename T, typename U>
    void Add(T* object, R (U::*method)(A...) const) {
        AddMethod(static_cast<const U*>(object), method);
    }
    template <typename T, typename U>
    void Remove(T* object, R (U::*method)(A...)) {
        RemoveMatch(Identity(static_cast<U*>(object), method));
    }
    template <typename T, typename U>
    void Remove(T* object, R (U::*method)(A...) const) {
        RemoveMatch(Identity(static_cast<const U*>(object), method));
    }
    template <typename T, typename U>
    bool Contains(T* object, R (U::*method)(A...)) const {
        return Find(Identity(static_cast<U*>(object), method)) >= 0;
    }

    // --- a plain function is its own identity
    void Add(R (*fn)(A...)) {
        if (!fn) return;
        Handler h = Identity(fn);
        h.thunk = &CallFree;
        Append(h, {});
    }
    void Remove(R (*fn)(A...)) { RemoveMatch(Identity(fn)); }

    // --- any other callable; keep the token to remove it
    template <typename F>
    requires(!std::is_pointer_v<std::decay_t<F>> && std::is_invocable_r_v<R, F&, A&...>) EventToken
        Add(F&& fn) {
        Cold cold;
        cold.token = ++lastToken_;
        cold.fn = std::make_shared<std::function<R(A...)>>(std::forward<F>(fn));
        Handler h;
        h.object = cold.fn.get();
        h.thunk = &CallFunction;
        EventToken token{cold.token};
        Append(h, std::move(cold));
        return token;
    }
    void Remove(EventToken token) {
        if (!token || !cur_) return;
        for (std::size_t i = cur_->cold.size(); i-- > 0;)
            if (cur_->cold[i].token == token.id) {
                EraseAt(i);
                return;
            }
    }

    std::size_t HandlerCount() const { return cur_ ? cur_->items.size() : 0; }
    bool HasHandlers() const { return HandlerCount() > 0; }
    explicit operator bool() const { return HasHandlers(); }
    void Clear() {
        if (!cur_) return;
        Block& b = Writable();
        b.items.clear();
        b.cold.clear();
    }

protected:
    R RaiseImpl(A... args) {
        Block* b = cur_;
        if (!b || b->items.empty()) return R();
        ++b->readers;
        struct Release {
            EventCore* event;
            Block* block;
            ~Release() {
                if (--block->readers == 0 && block != event->cur_) delete block;
            }
        } release{this, b};
        const Handler* h = b->items.data();
        const std::size_t last = b->items.size() - 1;
        for (std::size_t i = 0; i < last; ++i) h[i].thunk(h[i].object, h[i].method, args...);
        return h[last].thunk(h[last].object, h[last].method, args...);
    }

private:
    using Thunk = R (*)(const void*, const MethodBytes&, EventParam<A>...);
    // What a raise reads, kept small; the rest lives in Cold.
    struct Handler {
        Thunk thunk = nullptr;
        const void* object = nullptr;
        const void* type = nullptr;  // EventTypeTag of the method's class; null for callables
        MethodBytes method{};
    };
    struct Cold {
        std::uint64_t token = 0;  // callables only
        std::shared_ptr<std::function<R(A...)>> fn;
    };
    // Copy-on-write list: a raise holds its block; a change during a raise
    // makes a new one and the old block dies with its last reader.
    struct Block {
        std::vector<Handler> items;
        std::vector<Cold> cold;
        int readers = 0;
    };

    template <typename P>
    static void Store(Handler& h, P p) {
        static_assert(sizeof(P) <= sizeof(MethodBytes), "method pointer too large");
        std::memcpy(h.method, &p, sizeof p);
    }
    template <typename P>
    static P Load(const MethodBytes& bytes) {
        P p;
        std::memcpy(&p, bytes, sizeof p);
        return p;
    }

    template <typename U, auto M>
    static R CallFixed(const void* object, const MethodBytes&, EventParam<A>... args) {
        return (const_cast<U*>(static_cast<const U*>(object))->*M)(args...);
    }
    template <typename U, typename M>
    static R CallMethod(const void* object, const MethodBytes& m, EventParam<A>... args) {
        return (const_cast<U*>(static_cast<const U*>(object))->*Load<M>(m))(args...);
    }
    static R CallFree(const void*, const MethodBytes& m, EventParam<A>... args) {
        return Load<R (*)(A...)>(m)(args...);
    }
    static R CallFunction(const void* object, const MethodBytes&, EventParam<A>... args) {
        return (*static_cast<const std::function<R(A...)>*>(object))(args...);
    }

    template <typename U, typename M>
    static Handler Identity(U* object, M method) {
        Handler h;
        h.object = object;
        h.type = &EventTypeTag<std::remove_const_t<U>>::id;
        Store(h, method);
        return h;
    }
    static Handler Identity(R (*fn)(A...)) {
        Handler h;
        h.type = &EventTypeTag<void>::id;
        Store(h, fn);
        return h;
    }
    template <typename U, typename M>
    void AddMethod(U* object, M method) {
        if (!object || !method) return;
        Handler h = Identity(object, method);
        h.thunk = &CallMethod<std::remove_const_t<U>, M>;
        Append(h, {});
    }
    static bool Same(const Handler& a, const Handler& b) {
        return a.type && a.type == b.type && a.object == b.object &&
               std::memcmp(a.method, b.method, sizeof a.method) == 0;
    }

    int Find(const Handler& probe) const {
        if (!cur_) return -1;
        for (std::size_t i = cur_->items.size(); i-- > 0;)
            if (Same(cur_->items[i], probe)) return static_cast<int>(i);
        return -1;
    }
    void RemoveMatch(const Handler& probe) {
        int i = Find(probe);
        if (i >= 0) EraseAt(static_cast<std::size_t>(i));
    }
    void Append(const Handler& h, Cold cold) {
        Block& b = Writable();
        b.items.push_back(h);
        b.cold.push_back(std::move(cold));
    }
    void EraseAt(std::size_t i) {
        Block& b = Writable();
        b.items.erase(b.items.begin() + static_cast<std::ptrdiff_t>(i));
        b.cold.erase(b.cold.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Block& Writable() {
        if (!cur_) {
            cur_ = new Block;
        } else if (cur_->readers > 0) {
            cur_ = new Block{cur_->items, cur_->cold, 0};  // the raising block stays with its readers
        }
        return *cur_;
    }

    Block* cur_ = nullptr;
    std::uint64_t lastToken_ = 0;
};

}  // namespace detail

template <typename... A>
class Event : public detail::EventCore<void, A...> {
public:
    void Raise(A... args) { this->RaiseImpl(args...); }
};

template <typename R, typename... A>
class Event<R(A...)> : public detail::EventCore<R, A...> {
public:
    static_assert(!std::is_reference_v<R>, "an event result is returned by value");
    R Raise(A... args) { return this->RaiseImpl(args...); }
};

}  // namespace engine
