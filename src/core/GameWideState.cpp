#include "core/GameWideState.h"

#include <algorithm>
#include <vector>

namespace om {

namespace {
std::vector<GameWideState::Unload>& Registered() {
    static std::vector<GameWideState::Unload> unloads;
    return unloads;
}
}  // namespace

void GameWideState::Register(Unload unload) {
    auto& all = Registered();
    if (unload && std::find(all.begin(), all.end(), unload) == all.end()) all.push_back(unload);
}

void GameWideState::UnloadAll() {
    // A copy: an unload may load (and so register) something again.
    const std::vector<Unload> all = Registered();
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)();
}

}  // namespace om
