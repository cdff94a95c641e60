#pragma once
// Sprites drawn by code at start-up, all in one atlas: white (for plain
// rectangles), circle, ring, rounded rectangle and its frame (nine-sliced),
// a soft drop shadow (nine-sliced), arrow (pointing up), check mark and cross.
// They are white with antialiased alpha, meant to be tinted by an image colour.
#include <memory>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace engine {

enum class Shape { White, Circle, Ring, RoundedRect, RoundedFrame, Shadow, Arrow, Check, Cross, Count };

class ShapeSprites {
public:
    // The shared sprite of a shape (lives for the whole process).
    static std::shared_ptr<const Sprite> Get(Shape shape);
    // The atlas holding the shapes (icons are added to it too).
    static SpriteAtlas& Atlas();
    // Corner radius in sprite pixels of RoundedRect and RoundedFrame.
    static constexpr float kCornerRadius = 48.f;
};

}  // namespace engine
