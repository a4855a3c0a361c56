/*
 * Reads the stored choice anew at each enabling, so a changed selection shows the next time.
 */
#include "forms/ActiveRobot.h"

#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ShowHide.h"

namespace rf {

void ActiveRobot::OnEnable() {
    robotselection = Engine::Current().store().GetInt("VehicleIndex", 0);
    // All are hidden first, so no earlier choice stays visible.
    for (auto& model : treerobot)
        if (model) model->SetActive(false);
    if (auto* chosen = ElementAt(treerobot, robotselection, "ActiveRobot.treerobot"))
        SetShown(*chosen, true, "ActiveRobot.treerobot");
    SetShown(victorycam, true, "ActiveRobot.victorycam");
}

}  // namespace rf
