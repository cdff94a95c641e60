/*
 * Finds or adds the RectTransform of a component's object, keeps it in rect_, and attaches the
 * component to it from Awake until OnDestroy.
 */
#include "platform/ui/UiBehaviour.h"

#include "platform/scene/GameObject.h"

namespace engine {

RectTransform* UiBehaviour::rectTransform() {
    if (RectTransform* r = rect_.Get()) return r;
    GameObject* go = gameObject();
    if (!go) return nullptr;
    RectTransform* r = RectTransform::Of(go);
    if (!r) r = go->AddComponent<RectTransform>();
    rect_.Reset(r);
    return r;
}

void UiBehaviour::Awake() {
    if (RectTransform* r = rectTransform()) r->Attach(this);
}

void UiBehaviour::OnDestroy() {
    // Reads only the kept handle, so teardown never adds a RectTransform.
    if (RectTransform* r = rect_.Get()) r->Detach(this);
}

void UiBehaviour::OnRecycled(GameObject& root) {
    RenewWithin(rect_, root);
}

}  // namespace engine
