/*
 * Switches the object off through a delayed call to Hide, which is also registered as an operation
 * under its name.
 */
#include "effects/DisableObject.h"

#include "platform/core/GameObject.h"

namespace rf {

void DisableObject::OnEnable() {
    CancelInvoke(&DisableObject::Hide);
    Invoke(&DisableObject::Hide, time);
}

void DisableObject::Hide() { gameObject().SetActive(false); }

const OpTable* DisableObject::Operations() const {
    static const OpTable table = OpTable::For<DisableObject>().Add("Hide", &DisableObject::Hide);
    return &table;
}

}  // namespace rf
