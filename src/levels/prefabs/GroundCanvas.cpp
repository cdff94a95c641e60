#include "levels/prefabs/GroundCanvas.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace om::levels::ground {

namespace math = engine::math;
using engine::Vec3;

Vec3 SouthAt(const Vec3& up) {
    Vec3 t = -(math::Up - up * glm::dot(math::Up, up));
    if (glm::dot(t, t) < 1e-6f) t = math::Forward;
    return glm::normalize(t);
}

engine::Canvas* FlatCanvas(const char* name, engine::Transform* spot, float height, engine::Vec2 size,
                           float scale) {
    engine::Canvas* c = engine::UiFactory::CreateCanvas(name, 0, engine::CanvasRenderMode::WorldSpace);
    c->transform()->SetParent(spot, false);
    c->rectTransform()->SetSizeDelta(size);
    const Vec3 up = glm::normalize(spot->up());
    c->transform()->SetPosition(spot->position() + up * height);
    c->transform()->SetRotation(math::LookRotation(SouthAt(up), up) * math::Euler(90.f, 0.f, 0.f));
    c->transform()->SetLocalScale(Vec3(scale));
    c->dynamicPixelsPerUnit = 1.5f;  // glyph pixels per canvas unit: these labels are small on screen
    return c;
}

}  // namespace om::levels::ground
