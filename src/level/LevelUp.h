#pragma once

#include "platform/core/Component.h"

namespace rf {

class Text;

// The win dialog's level-up display: the number of the level just played, and 2 s
// (game time) after the dialog opens the badge with that number counting up to the
// next level's.
class LevelUp : public Behaviour {
public:
    Ref<GameObject> levelup;
    // The level number; its object carries a CounnterEffect.
    Ref<Text> leveluptext;
    int levelno = 0;

    void OnEnable() override;
    void showLevelUp();

    const OpTable* Operations() const override;
};

}  // namespace rf
