#include "platform/scene/CancellationToken.h"

#include <new>

#include "platform/scene/CancellationTokenSource.h"

namespace engine::detail {
namespace {
struct FreeBlock {
    FreeBlock* next;
};
static_assert(sizeof(CancelState) >= sizeof(FreeBlock));
static_assert(sizeof(CancellationTokenSource) >= sizeof(FreeBlock));
// Kept for the thread's life; the sanitizer build allocates for real so it still sees misuse.
[[maybe_unused]] thread_local FreeBlock* g_freeStates = nullptr;
[[maybe_unused]] thread_local FreeBlock* g_freeSources = nullptr;

void* Take(std::size_t size, std::size_t slot, [[maybe_unused]] FreeBlock*& list) {
#ifndef __SANITIZE_ADDRESS__
    if (size == slot && list) {
        FreeBlock* b = list;
        list = b->next;
        return b;
    }
#else
    (void)slot;
#endif
    return ::operator new(size);
}

// Blocks of another size never reach here: both classes are final in use (no
// derived types), so every block given back fits the slot it is taken for.
void Give(void* p, [[maybe_unused]] FreeBlock*& list) noexcept {
    if (!p) return;
#ifndef __SANITIZE_ADDRESS__
    auto* b = static_cast<FreeBlock*>(p);
    b->next = list;
    list = b;
#else
    ::operator delete(p);
#endif
}
}  // namespace

void* CancelState::operator new(std::size_t size) {
    return Take(size, sizeof(CancelState), g_freeStates);
}

void CancelState::operator delete(void* p) noexcept {
    Give(p, g_freeStates);
}

}  // namespace engine::detail

namespace engine {

void* CancellationTokenSource::operator new(std::size_t size) {
    return detail::Take(size, sizeof(CancellationTokenSource), detail::g_freeSources);
}

void CancellationTokenSource::operator delete(void* p) noexcept {
    detail::Give(p, detail::g_freeSources);
}

}  // namespace engine
