#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

// The first-launch privacy dialog. Once the player agreed ("IsFirstTime" not 0) it
// never shows and hands over at once; otherwise it waits for an answer. Either answer
// loads build index `nextSceneIndex` at once; only yes is remembered, so after no the
// dialog shows again at the next launch.
class ConsentScript : public Component {
public:
    int nextSceneIndex = 1;
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    // The first child of the consent object, found when it starts.
    Ref<GameObject> dialog;

    void Start() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    const OpTable* Operations() const override;
};

}  // namespace rf
