#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

// Says why a button does nothing: a click or a touch on the button of this object
// while it is locked (not interactable) shows `message` in a toast.
class LockedButtonHint : public Component {
public:
    std::string message;

    void Update() override;

private:
    bool Locked() const;
};

}  // namespace rf
