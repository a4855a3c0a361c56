/*
 * Turns a held button into nitro by driving the gas pedal, the camera's view range and the active
 * car's flame together. mouseDown and mouseUp are mirror images, so an effect added to one needs
 * its reverse in the other.
 */
#include "forms/noscontroller.h"

#include "forms/AutoTorvo_Camera.h"
#include "level/GameManager.h"
#include "platform/packages/VehicleController.h"

namespace rf {

void noscontroller::Awake() { instance = this; }

void noscontroller::SetGas(bool pressed) {
    if (TouchPedal* pedal = _gas ? _gas->GetComponent<TouchPedal>() : nullptr) pedal->SetPressed(pressed);
}

// The car is looked up at each call because the active player changes with a transformation; a
// form without AutoTorvo_Camera has no flame to switch.
void noscontroller::ShowFlame(bool shown) {
    GameManager* manager = GameManager::instance.Get();
    GameObject* player = manager ? manager->activePlayer.Get() : nullptr;
    auto* own = player ? player->GetComponent<AutoTorvo_Camera>() : nullptr;
    if (own && own->Nitro) own->Nitro->SetActive(shown);
}

void noscontroller::mouseDown() {
    nos = true;
    SetGas(true);
    if (_torvoCam) _torvoCam->SetFieldOfViewRange(70.f, 90.f);
    ShowFlame(true);
}

void noscontroller::mouseUp() {
    nos = false;
    SetGas(false);
    if (_torvoCam) _torvoCam->SetFieldOfViewRange(55.f, 70.f);
    ShowFlame(false);
}

// Keeps the gas from staying pressed after the button goes away.
void noscontroller::OnDisable() {
    if (instance && _gas) SetGas(false);
}

const OpTable* noscontroller::Operations() const {
    static const OpTable table = OpTable::For<noscontroller>()
                                     .Add("mouseDown", &noscontroller::mouseDown)
                                     .Add("mouseUp", &noscontroller::mouseUp);
    return &table;
}

}  // namespace rf
