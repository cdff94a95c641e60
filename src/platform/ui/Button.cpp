/*
 * Forwards a pointer click to onClick, or drops it while the button is not interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
