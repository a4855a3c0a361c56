/*
 * Adds a turn scaled by the frame time, which keeps the speed independent of the frame rate.
 */
#include "effects/MainMenuRotator.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace rf {

void MainMenuRotator::Update() { transform().Rotate({0.f, 0.f, Time::deltaTime() * 81.f}); }

}  // namespace rf
