/*
 * Sets the request flag on the assigned camera or, failing that, on one found on the same object.
 */
#include "core/DepthTexture.h"

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"

void DepthTexture::Start() {
    if (!cam) cam = gameObject()->GetComponent<engine::Camera>();
    if (cam) cam->depthTextureRequested = true;
}
