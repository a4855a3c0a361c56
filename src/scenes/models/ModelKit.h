#pragma once

#include "platform/render/Material.h"
#include "platform/render/PrimitiveShape.h"

#include <glm/glm.hpp>

namespace rf {

class GameObject;
class Transform;
struct Material;

// What the model builders share: a model's root with its blob shadow, solid parts,
// joints (empty objects a part turns about) and the motions of parts.
namespace modelkit {

GameObject& Root(Transform* parent, float shadowRadius);
GameObject& Part(const char* name, Transform* parent, PrimitiveShape shape, glm::vec3 position,
                 glm::vec3 scale, glm::vec4 color);
GameObject& Joint(const char* name, Transform* parent, glm::vec3 position);
// Paints a pattern over the part's colour.
void SetPattern(GameObject& part, TexturePattern pattern, glm::vec4 patternColor,
                glm::vec2 textureScale);
// A glowing part: shown in its colour whatever the light.
GameObject& Light(const char* name, Transform* parent, PrimitiveShape shape, glm::vec3 position,
                  glm::vec3 scale, glm::vec4 color);
void Spin(GameObject& part, glm::vec3 axis, float degreesPerSecond);
// A swing that follows `pace`'s speed over the ground (none: always swinging).
void Swing(GameObject& part, glm::vec3 axis, float amplitude, float frequency, float phase,
           Transform* pace = nullptr);
// Four wheels turned on their axles at (±x, y, ±z), named WheelFL ... WheelRR.
void Wheels(Transform* at, float x, float y, float z, float diameter, float width);

}  // namespace modelkit
}  // namespace rf
