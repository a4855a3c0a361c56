#include "platform/packages/racing/TrafficCar.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace rf {

void TrafficCar::Update() {
    glm::vec3 at = transform().position();
    at.z += speed * Time::deltaTime();
    transform().SetPosition(at);
}

}  // namespace rf
