/*
 * Shows a live picture of a subject inside the UI. Setup ties one texture to both the camera that
 * draws it and the image that displays it, and each enable moves the camera in front of the
 * subject's model.
 */
#include "ui/UICamera.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

void UICamera::Setup(engine::Camera* cam, engine::Image* image, int width, int height, int cullingMask) {
    camera.Reset(cam);
    targetImage.Reset(image);
    texture = engine::TextureData::CreateRenderTarget(width, height);
    if (cam) {
        cam->targetTexture = texture;
        cam->cullingMask = cullingMask;
    }
    if (image) {
        image->sprite = engine::Sprite::FromTexture(texture);
        image->preserveAspect = true;
    }
}

void UICamera::OnEnable() {
    engine::Transform* s = subject.Get();
    if (!s) return;
    // The model turns to face the walk; the subject's root only follows the planet.
    engine::Transform* model = s->Find("PlayerVisual");
    if (!model) model = s;
    const engine::Vec3 up = s->up();
    const engine::Vec3 fwd = model->forward();
    const engine::Vec3 target = s->position() + up * viewHeight;
    transform()->SetPosition(target + fwd * viewDistance + up * 0.45f);
    // Reads back the position set just above, so the two calls must keep this order. With the
    // default heights the camera sits 0.25 above the subject's origin and looks slightly down.
    transform()->SetRotation(engine::math::LookRotation(target - transform()->position(), up));
}
