#pragma once

#include "platform/core/Component.h"

namespace rf {

// The level-complete screen's choice, made as it opens: a player who already rated
// the game ("rateus" not 0) sees the native-ad slot; otherwise the rate-us offer comes
// after levels 3, 6 and 10 (indices 2, 5, 9) and the slot stays hidden. The first
// level shows its bonus panel in place of the normal completion panel.
class oneneblecomplete : public Component {
public:
    // Filled by the native-ad manager when it has an ad.
    Ref<GameObject> nativead;
    Ref<GameObject> rateus;
    Ref<GameObject> bonus;
    Ref<GameObject> completepanel;
    int levelno = 0;

    void OnEnable() override;
};

}  // namespace rf
