#pragma once
// A perspective (or orthographic) camera. Screen points are in drawable
// pixels with the origin at the bottom-left and +y up; their z is the
// distance in front of the camera in world units (negative behind it).
// Viewport points are the same in 0..1. The size comes from Screen, so every
// projection also works headless.
#include <memory>
#include <vector>

#include "platform/math/Frustum.h"
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace engine {

struct TextureData;

enum class CameraClear { Sky, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    // Asked for by effects that sample scene depth: while set, the GL backend
    // copies the scene's depth after the opaque pass and particles fade
    // softly where they meet geometry.
    bool depthTextureRequested = false;
    // Layers drawn by this camera (bit n = layer n); everything by default.
    int cullingMask = ~0;
    // When set, the camera draws into this texture (before the main view, without
    // shadows or sky unless clearFlags says Sky) instead of the screen, and is never
    // the main camera. Show it with an Image whose sprite covers the texture.
    std::shared_ptr<TextureData> targetTexture;
    bool DrawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }

    // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }
    bool IsVisible(const Bounds& b) const { return frustum().Intersects(b); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
