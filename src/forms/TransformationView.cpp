/*
 * Widens the camera's follow distance and height to suit the arriving form, starting from the
 * camera's own first values.
 */
#include "forms/TransformationView.h"

#include "forms/AutoTorvo_Camera.h"
#include "forms/CamStats.h"
#include "forms/CameraSmoothFollow.h"
#include "platform/core/GameObject.h"

namespace rf {

void TransformationView::Fit(GameObject& camera, GameObject* destination, glm::vec2& remembered) {
    auto* follow = camera.GetComponent<CameraSmoothFollow>();
    if (!follow) return;
    // A negative x means nothing is stored yet. Keeping the first framing stops one long form's
    // view from carrying over to later changes.
    if (remembered.x < 0.f) remembered = {follow->distance, follow->height};
    glm::vec2 view = remembered;
    if (destination) {
        // Framing (6, 3) with a form's (9, 2) gives (9, 3).
        if (auto* own = destination->GetComponent<AutoTorvo_Camera>())
            view = glm::max(view, glm::vec2(own->distance, own->height));
        else if (auto* stats = destination->GetComponent<CamStats>())
            view = glm::max(view, glm::vec2(stats->distance, stats->height));
    }
    follow->distance = view.x;
    follow->height = view.y;
}

}  // namespace rf
