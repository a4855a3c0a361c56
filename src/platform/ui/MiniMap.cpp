#include "platform/ui/MiniMap.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rf {

void MiniMap::LateUpdate() {
    if (GameObject* followed = target.Get()) center_ = followed->transform().position();
}

std::vector<MiniMapMarker*> MiniMap::VisibleMarkers() const {
    std::vector<MiniMapMarker*> shown;
    Engine::Current().ForEachLiveComponent([&](Component& c) {
        if (auto* marker = dynamic_cast<MiniMapMarker*>(&c); marker && marker->IsShown())
            shown.push_back(marker);
    });
    return shown;
}

void MiniMapMarker::Remove() {
    if (removed_) return;
    removed_ = true;
    Destroy(this);
}

bool MiniMapMarker::IsShown() const { return visible_ && !removed_ && isActiveAndEnabled(); }

}  // namespace rf
