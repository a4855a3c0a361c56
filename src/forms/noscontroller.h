#pragma once

#include "platform/core/Component.h"

namespace rf {

class VehicleCamera;

// The cars' nitro button: held, it presses the gas pedal, widens the camera's view
// range to 70..90 and shows the active car's flame; released (or disabled), it lets
// go of the gas and puts the range back to 55..70.
class noscontroller : public Component {
public:
    static inline Ref<noscontroller> instance;

    Ref<VehicleCamera> _torvoCam;
    Ref<GameObject> _gas;
    bool nos = false;

    void Awake() override;
    void OnDisable() override;
    void mouseDown();
    void mouseUp();

    const OpTable* Operations() const override;

private:
    void SetGas(bool pressed);
    void ShowFlame(bool shown);
};

}  // namespace rf
