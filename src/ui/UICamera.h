#pragma once
// The camera that shows the player's model inside the upgrade panel. It draws
// only its culling layers into a texture that a raw image of the panel shows;
// the panel switches its object on while open. The object carries the tag
// "UICamera" so the panel finds it.
#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Camera;
class Image;
struct TextureData;
}  // namespace engine

class UICamera : public engine::Behaviour {
public:
    static constexpr const char* kTag = "UICamera";

    engine::Ref<engine::Camera> camera;
    // The panel image that shows the camera's picture.
    engine::Ref<engine::Image> targetImage;
    std::shared_ptr<engine::TextureData> texture;
    // What the camera looks at: it stands in front of the subject's model each time it
    // is switched on, so the model faces the player whichever way it walked.
    engine::Ref<engine::Transform> subject;
    float viewDistance = 3.4f;
    float viewHeight = -0.2f;

    void OnEnable() override;

    // Binds camera and image to a fresh texture of that size in pixels.
    void Setup(engine::Camera* cam, engine::Image* image, int width, int height, int cullingMask);
};
