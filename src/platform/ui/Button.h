#pragma once
// A press-and-release control: onClick runs once per click (a release over the
// button that was pressed, with no drag in between), only while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
