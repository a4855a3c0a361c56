/*
 * Looks the marker up afresh on each switch instead of caching it; a missing one is logged on
 * enabling and silently skipped on disabling.
 */
#include "level/Hide_Minimap_Item.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/ui/MiniMap.h"

namespace rf {

void Hide_Minimap_Item::OnEnable() {
    if (auto* marker = GetComponent<MiniMapMarker>()) marker->Show();
    else LogOnce("Hide_Minimap_Item on \"" + gameObject().name + "\": no minimap marker");
}

void Hide_Minimap_Item::OnDisable() {
    if (auto* marker = GetComponent<MiniMapMarker>()) marker->Hide();
}

}  // namespace rf
