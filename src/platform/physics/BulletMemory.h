#pragma once
// Internal: where Bullet gets its memory. Blocks of up to 512 bytes come from
// size-class free lists that keep what they are given back, so once a scene has
// warmed up, colliders switching on and off (pooled bullets and enemies), bodies
// falling asleep and waking, and contacts coming and going take nothing from the
// heap. Bigger blocks go to the heap as usual. Installed while the program starts,
// before Bullet allocates anything; sanitizer builds keep Bullet's own allocator
// so every block stays visible to them. Main thread only, like the rest of physics.
#include <cstddef>

namespace engine::detail {

class BulletMemory {
public:
    // Whether the pooled allocator is in use.
    static bool Installed();
    // Bytes held in the free lists right now.
    static std::size_t FreeBytes();
};

}  // namespace engine::detail
