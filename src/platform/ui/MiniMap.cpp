/*
 * Keeps the map centred on its target and picks out the markers to show. Maps and markers join
 * their lists in the shared UiRegistry when enabled and leave them when disabled.
 */
#include "platform/ui/MiniMap.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRegistry.h"

namespace rf {

void MiniMap::LateUpdate() {
    if (GameObject* followed = target.Get()) center_ = followed->transform().position();
}

std::vector<MiniMapMarker*> MiniMap::VisibleMarkers() const {
    std::vector<MiniMapMarker*> shown;
    // Disabled markers have already left this list; IsShown also drops the hidden and removed
    // ones.
    for (MiniMapMarker* marker : UiRegistry::Get().markers.items())
        if (marker->IsShown()) shown.push_back(marker);
    return shown;
}

void MiniMap::OnEnable() { UiRegistry::Get().maps.Add(*this, uiSlot_); }

void MiniMap::OnDisable() { uiSlot_.Leave(); }

void MiniMapMarker::OnEnable() { UiRegistry::Get().markers.Add(*this, uiSlot_); }

void MiniMapMarker::OnDisable() { uiSlot_.Leave(); }

void MiniMapMarker::Remove() {
    if (removed_) return;
    // Set before Destroy, so IsShown turns false at once and a second call does nothing.
    removed_ = true;
    Destroy(this);
}

bool MiniMapMarker::IsShown() const { return visible_ && !removed_ && isActiveAndEnabled(); }

}  // namespace rf
