#include "platform/time/CancellationToken.h"

#include <new>

namespace engine::detail {
namespace {
struct FreeState {
    FreeState* next;
};
static_assert(sizeof(CancelState) >= sizeof(FreeState));
// Kept for the thread's life; the sanitizer build allocates for real so it still sees misuse.
[[maybe_unused]] thread_local FreeState* g_freeStates = nullptr;
}  // namespace

void* CancelState::operator new(std::size_t size) {
#ifndef __SANITIZE_ADDRESS__
    if (size == sizeof(CancelState) && g_freeStates) {
        FreeState* s = g_freeStates;
        g_freeStates = s->next;
        return s;
    }
#endif
    return ::operator new(size);
}

void CancelState::operator delete(void* p) noexcept {
    if (!p) return;
#ifndef __SANITIZE_ADDRESS__
    auto* s = static_cast<FreeState*>(p);
    s->next = g_freeStates;
    g_freeStates = s;
#else
    ::operator delete(p);
#endif
}

}  // namespace engine::detail
