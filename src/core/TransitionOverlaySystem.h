#pragma once
// Draws the fade overlays as full-screen quads on top of every other screen
// element: its render hook runs after the UI's (order 300) and before the
// renderer's (1000).
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/scene/Object.h"
#include "platform/scene/System.h"

namespace vantro::SceneTransitionKit {

class TransitionCanvas;

class TransitionOverlaySystem final : public engine::System {
public:
    int Order() const override { return 350; }
    void Add(TransitionCanvas* canvas);
    void Remove(TransitionCanvas* canvas);
    void OnRender() override;

    // The list handed to the renderer this frame (empty when every overlay is clear).
    const engine::UiDrawList& drawList() const { return list_; }

private:
    std::vector<engine::Ref<TransitionCanvas>> canvases_;
    engine::UiDrawList list_;
};

}  // namespace vantro::SceneTransitionKit
