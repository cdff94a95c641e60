#pragma once
// Ordered multicast event, main thread only.
//
//   Event<int, float> hit;                 // handlers return void
//   Event<GameObject*(int)> take;          // handlers return a result
//   hit.Add(this, &Enemy::OnHit);          // identity: object + method
//   hit.Remove(this, &Enemy::OnHit);       // removing an absent handler does nothing
//   EventToken t = hit.Add([](int, float) {...});  // lambdas are removed by token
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

template <typename R, typename... A>
class EventCore {
public:
    EventCore() = default;
    EventCore(const EventCore&) = delete;
    EventCore& operator=(const EventCore&) = delete;
    ~EventCore() {
        if (cur_ && cur_->readers == 0) delete cur_;
    }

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

    // A plain function is its own identity.
    void Add(R (*fn)(A...)) {
        if (fn) Writable().push_back(Identity(fn));
    }
    void Remove(R (*fn)(A...)) { RemoveMatch(Identity(fn)); }

    // Any other callable; keep the token to remove it.
    template <typename F>
    requires(!std::is_pointer_v<std::decay_t<F>> && std::is_invocable_r_v<R, F&, A&...>) EventToken
        Add(F&& fn) {
        Handler h;
        h.fn = std::function<R(A...)>(std::forward<F>(fn));
        h.token = ++lastToken_;
        h.thunk = &CallFunction;
        Writable().push_back(std::move(h));
        return EventToken{h.token};
    }
    void Remove(EventToken token) {
        if (!token || !cur_) return;
        auto& items = cur_->items;
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i].token == token.id) {
                Writable().erase(Writable().begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    template <typename T, typename U>
    bool Contains(T* object, R (U::*method)(A...)) const {
        return Find(Identity(static_cast<U*>(object), method)) >= 0;
    }
    std::size_t HandlerCount() const { return cur_ ? cur_->items.size() : 0; }
    bool HasHandlers() const { return HandlerCount() > 0; }
    explicit operator bool() const { return HasHandlers(); }
    void Clear() {
        if (cur_) Writable().clear();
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
        const std::size_t last = b->items.size() - 1;
        for (std::size_t i = 0; i < last; ++i) b->items[i].thunk(b->items[i], args...);
        return b->items[last].thunk(b->items[last], args...);
    }

private:
    struct Handler {
        const void* object = nullptr;
        MethodBytes method{};
        R (*thunk)(const Handler&, A&...) = nullptr;
        std::function<R(A...)> fn;
        std::uint64_t token = 0;

        bool SameAs(const Handler& o) const {
            return token == 0 && o.token == 0 && object == o.object && thunk == o.thunk &&
                   std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    // Copy-on-write list: a raise holds its block; a change during a raise
    // makes a new one and the old block dies with its last reader.
    struct Block {
        std::vector<Handler> items;
        int readers = 0;
    };

    template <typename P>
    static void Store(Handler& h, P p) {
        static_assert(sizeof(P) <= sizeof(MethodBytes), "method pointer too large");
        std::memcpy(h.method, &p, sizeof p);
    }
    template <typename P>
    static P Load(const Handler& h) {
        P p;
        std::memcpy(&p, h.method, sizeof p);
        return p;
    }

    template <typename U, typename M>
    static R CallMethod(const Handler& h, A&... args) {
        U* self = const_cast<U*>(static_cast<const U*>(h.object));
        return (self->*Load<M>(h))(args...);
    }
    static R CallFree(const Handler& h, A&... args) { return Load<R (*)(A...)>(h)(args...); }
    static R CallFunction(const Handler& h, A&... args) { return h.fn(args...); }

    template <typename U, typename M>
    static Handler Identity(U* object, M method) {
        Handler h;
        h.object = object;
        Store(h, method);
        h.thunk = &CallMethod<std::remove_const_t<U>, M>;
        return h;
    }
    static Handler Identity(R (*fn)(A...)) {
        Handler h;
        Store(h, fn);
        h.thunk = &CallFree;
        return h;
    }
    template <typename U, typename M>
    void AddMethod(U* object, M method) {
        if (!object || !method) return;
        Writable().push_back(Identity(object, method));
    }

    int Find(const Handler& probe) const {
        if (!cur_) return -1;
        for (std::size_t i = cur_->items.size(); i-- > 0;)
            if (cur_->items[i].SameAs(probe)) return static_cast<int>(i);
        return -1;
    }
    void RemoveMatch(const Handler& probe) {
        int i = Find(probe);
        if (i >= 0) Writable().erase(Writable().begin() + i);
    }
    std::vector<Handler>& Writable() {
        if (!cur_) {
            cur_ = new Block;
        } else if (cur_->readers > 0) {
            cur_ = new Block{cur_->items, 0};  // the raising block stays with its readers
        }
        return cur_->items;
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
