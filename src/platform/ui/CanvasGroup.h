#pragma once
// Fades a subtree and controls whether it takes input. A group that does not
// block raycasts lets presses pass to whatever lies under it; a group that is
// not interactable keeps blocking but its buttons and toggles stop reacting.
#include "platform/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup final : public UiBehaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Start fresh here instead of combining with the groups above.
    bool ignoreParentGroups = false;
};

}  // namespace engine
