/*
 * Registers the camera with the CameraSystem while enabled and converts between world, viewport
 * and screen space. World points go through the view and projection matrices to 0..1 viewport
 * coordinates, then scale by the pixel size; the reverse path unprojects a viewport point into a
 * ray and walks along it to the wanted depth. Matrices are rebuilt from the current fields on each
 * call, so changes take effect at once. The pixel size comes from the target texture when there is
 * one, which also decides the aspect.
 */
#include "platform/camera/Camera.h"

#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraSystem.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {

Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    auto* sys = rt->GetSystem<CameraSystem>();
    return sys ? sys->MainCamera() : nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // A static empty list, so the returned reference stays valid when there is no runtime or
    // camera system.
    static const std::vector<Camera*> none;
    Runtime* rt = Runtime::Current();
    auto* sys = rt ? rt->GetSystem<CameraSystem>() : nullptr;
    return sys ? sys->cameras() : none;
}

void Camera::OnEnable() {
    Runtime::Current()->GetOrAddSystem<CameraSystem>().Add(*this);
}

void Camera::OnDisable() {
    // Looks the system up without creating it, unlike OnEnable, since there is nothing to remove
    // from a missing one.
    if (auto* sys = Runtime::Current()->GetSystem<CameraSystem>()) sys->Remove(*this);
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height : Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale from stretching the view.
    Mat4 m = math::TRS(t->position(), t->rotation(), Vec3(1.f));
    return glm::inverse(m);
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Near stays positive and far stays beyond it, because equal planes would divide by zero in
    // the projection.
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    float fov = glm::clamp(fieldOfView, 0.01f, 179.f) * math::kDeg2Rad;
    return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix() * view;
    // Points on the camera plane have w = 0; keep them finite, far off-screen.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    Vec3 ndc = Vec3(clip) / w;
    // z is the view-space depth, not the normalized one; ViewportToWorldPoint expects the same
    // measure back.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
    Mat4 inv = glm::inverse(viewProjectionMatrix());
    Vec2 ndc = v * 2.f - Vec2(1.f);
    // Unprojects the same point on the near plane (-1) and far plane (1) of the clip range; the
    // ray starts at the first and heads for the second.
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 b = inv * Vec4(ndc, 1.f, 1.f);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return Ray(pa, pb - pa);
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    Vec3 v = ScreenToViewportPoint(Vec3(s, 0.f));
    return ViewportPointToRay(Vec2(v));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    Ray r = ViewportPointToRay(Vec2(v));
    Vec3 fwd = transform()->forward();
    if (orthographic) {
        // The ray starts on the near plane; move along forward to the asked depth.
        float startDepth = glm::dot(r.origin - transform()->position(), fwd);
        // With the near plane at 0.3 and a depth of 10, the point moves 9.7 along forward.
        return r.origin + fwd * (v.z - startDepth);
    }
    float cosA = glm::dot(r.direction, fwd);
    if (cosA <= 1e-6f) return transform()->position();
    // Dividing by the forward component makes z a depth along forward instead of a distance along
    // the ray: at 0.5, a depth of 5 scales the direction by 10, whose forward part is 5 again.
    return transform()->position() + r.direction * (v.z / cosA);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

}  // namespace engine
