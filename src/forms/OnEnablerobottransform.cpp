/*
 * Switches the aura object on and off together with this component.
 */
#include "forms/OnEnablerobottransform.h"

#include "platform/ui/ShowHide.h"

namespace rf {

void OnEnablerobottransform::OnEnable() { SetShown(auratest, true, "OnEnablerobottransform.auratest"); }
void OnEnablerobottransform::OnDisable() {
    // The check lets the component be disabled with no aura assigned.
    if (auratest) auratest->SetActive(false);
}

const OpTable* OnEnablerobottransform::Operations() const {
    // The two kick handlers are listed despite their empty bodies, so their names still lead to a
    // method.
    static const OpTable table = OpTable::For<OnEnablerobottransform>()
                                     .Add("HurriKickCollider", &OnEnablerobottransform::HurriKickCollider)
                                     .Add("HurriOffKickCollider", &OnEnablerobottransform::HurriOffKickCollider);
    return &table;
}

}  // namespace rf
