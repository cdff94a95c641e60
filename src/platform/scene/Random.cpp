/*
 * Picks the source on each call, so draws follow the current runtime.
 */
#include "platform/scene/Random.h"

#include "platform/scene/Runtime.h"

namespace engine {

RandomSource& Random::Source() {
    static RandomSource fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->Rand() : fallback;
}

}  // namespace engine
