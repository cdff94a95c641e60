/*
 * Builds ready-made UI objects by creating a GameObject, adding its components and setting their
 * starting values. Larger elements are put together from smaller ones: a button from a panel and a
 * text, a toggle and a joystick from images. Where an element takes input, its component sits on
 * the same object as the background graphic that receives the press, and the images laid over a
 * toggle or joystick have raycastTarget turned off.
 */
#include "platform/ui/UiFactory.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectMask.h"

namespace engine {

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder, CanvasRenderMode mode) {
    GameObject* go = GameObject::Create(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->renderMode = mode;
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UiFactory::CreateRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

Image* UiFactory::CreateImage(const std::string& name, Transform* parent,
                              std::shared_ptr<const Sprite> sprite, const Color& color, ImageType type) {
    GameObject* go = GameObject::Create(name, parent);
    // The rectangle is added first so that the image finds it on creation instead of adding one.
    go->AddComponent<RectTransform>();
    Image* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->type = type;
    return img;
}

Image* UiFactory::CreatePanel(const std::string& name, Transform* parent, const Color& color) {
    return CreateImage(name, parent, ShapeSprites::Get(Shape::RoundedRect), color, ImageType::Sliced);
}

Text* UiFactory::CreateText(const std::string& name, Transform* parent, const std::string& text,
                            float fontSize, const Color& color, TextAnchor alignment) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Button* UiFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                const Color& color, float fontSize) {
    Image* bg = CreatePanel(name, parent, color);
    bg->pixelsPerUnitMultiplier = 1.4f;
    Button* b = bg->gameObject()->AddComponent<Button>();
    // The label is a child, so a press that hits it still reaches the Button: UiSystem searches
    // upward from the hit element.
    Text* t = CreateText("Label", bg->transform(), label, fontSize);
    t->rectTransform()->Stretch();
    t->outlineWidth = 2.5f;
    t->outlineColor = Color(0.f, 0.f, 0.f, 0.35f);
    return b;
}

Toggle* UiFactory::CreateToggle(const std::string& name, Transform* parent, bool isOn) {
    Image* box = CreatePanel(name, parent, Color(1.f));
    box->pixelsPerUnitMultiplier = 3.f;
    box->rectTransform()->SetSizeDelta(Vec2(80.f));
    Image* check = CreateImage("Checkmark", box->transform(), ShapeSprites::Get(Shape::Check),
                               Color(0.16f, 0.62f, 0.31f, 1.f));
    check->raycastTarget = false;
    check->rectTransform()->Stretch();
    Toggle* t = box->gameObject()->AddComponent<Toggle>();
    // Set before the state, so the toggle already has its mark when the starting value arrives.
    t->graphic = check;
    t->SetIsOnWithoutNotify(isOn);
    return t;
}

ScrollRect* UiFactory::CreateScrollView(const std::string& name, Transform* parent, RectTransform** content) {
    RectTransform* view = CreateRect(name, parent);
    // The press area: drags anywhere in the list scroll it, even between rows.
    Image* hit = view->gameObject()->AddComponent<Image>();
    // Alpha zero means nothing is drawn, yet UiSystem records hits without looking at alpha, so
    // the area can still take the press.
    hit->color = Color(1.f, 1.f, 1.f, 0.f);
    view->gameObject()->AddComponent<RectMask>();
    RectTransform* c = CreateRect("Content", view->transform());
    // Both anchors lie on the top edge and so does the pivot, so the content grows downward as its
    // height is raised. With a zero size delta, a view 600 wide gives content 600 wide and 0 high.
    c->SetAnchors(Vec2(0.f, 1.f), Vec2(1.f, 1.f));
    c->SetPivot(Vec2(0.5f, 1.f));
    c->SetSizeDelta(Vec2(0.f, 0.f));
    c->SetAnchoredPosition(Vec2(0.f));
    ScrollRect* s = view->gameObject()->AddComponent<ScrollRect>();
    s->content = c;
    if (content) *content = c;
    return s;
}

FloatingJoystick* UiFactory::CreateJoystick(const std::string& name, Transform* parent, float ringSize) {
    // As in the scroll view, a clear image takes the presses for the whole area.
    Image* area = CreateImage(name, parent, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    Image* ring = CreateImage("Background", area->transform(), ShapeSprites::Get(Shape::Ring),
                              Color(1.f, 1.f, 1.f, 0.85f));
    ring->raycastTarget = false;
    ring->rectTransform()->Place(Vec2(0.5f), Vec2(ringSize));
    Image* disc =
        CreateImage("Disc", ring->transform(), ShapeSprites::Get(Shape::Circle), Color(0.f, 0.f, 0.f, 0.22f));
    disc->raycastTarget = false;
    disc->rectTransform()->Stretch();
    Image* knob = CreateImage("Handle", ring->transform(), ShapeSprites::Get(Shape::Circle),
                              Color(1.f, 1.f, 1.f, 0.95f));
    knob->raycastTarget = false;
    // A ring of 300 gives a knob of 126. The knob is created after the disc, so as the later
    // sibling it is drawn on top.
    knob->rectTransform()->Place(Vec2(0.5f), Vec2(ringSize * 0.42f));
    FloatingJoystick* j = area->gameObject()->AddComponent<FloatingJoystick>();
    j->background = ring->rectTransform();
    j->handle = knob->rectTransform();
    return j;
}

}  // namespace engine
