#include "level/PowerFiller.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace rf {

void PowerFiller::OnEnable() {
    if (!cooldown) {
        LogOnce("PowerFiller on \"" + gameObject().name + "\": no cooldown image");
        return;
    }
    cooldown->SetFillAmount(1.f);
    coolingDown = true;
}

void PowerFiller::Update() {
    if (!coolingDown || !cooldown) return;
    // The image keeps the fill within 0..1, so the last step lands on 0 exactly.
    cooldown->SetFillAmount(cooldown->fillAmount() - Time::deltaTime() / waitTime);
    if (cooldown->fillAmount() == 0.f) {
        coolingDown = false;
        gameObject().SetActive(false);
    }
}

}  // namespace rf
