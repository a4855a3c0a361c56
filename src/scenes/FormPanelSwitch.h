#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

// Shows a form's own control panels while the form is in play and hides them with it
// (the helicopter's climb buttons, the tank's and the jet's guns).
class FormPanelSwitch : public Component {
public:
    std::vector<Ref<GameObject>> panels;

    void OnEnable() override {
        for (auto& panel : panels)
            if (panel) panel->SetActive(true);
    }
    void OnDisable() override {
        for (auto& panel : panels)
            if (panel) panel->SetActive(false);
    }
};

}  // namespace rf
