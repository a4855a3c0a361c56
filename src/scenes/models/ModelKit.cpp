/*
 * Turns shapes, offsets and colours into objects for the model builders. Root and Joint create
 * empty objects, Part and Light hang solids on them, and the other functions adjust or add
 * components on an object that exists already. A model therefore grows from the root down, each
 * call taking its parent's transform from an earlier result.
 */
#include "scenes/models/ModelKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartMotion.h"
#include "platform/render/RenderSettings.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Palette.h"

namespace rf::modelkit {

GameObject& Root(Transform* parent, float shadowRadius) {
    GameObject& model = GameObject::Create("Model", parent);
    model.AddComponent<BlobShadow>().radius = shadowRadius;
    return model;
}

GameObject& Part(const char* name, Transform* parent, PrimitiveShape shape, glm::vec3 position,
                 glm::vec3 scale, glm::vec4 color) {
    return SceneKit::Solid(name, parent, shape, position, scale, color);
}

GameObject& Joint(const char* name, Transform* parent, glm::vec3 position) {
    GameObject& joint = GameObject::Create(name, parent);
    joint.transform().SetLocalPosition(position);
    return joint;
}

void SetPattern(GameObject& part, TexturePattern pattern, glm::vec4 patternColor,
                glm::vec2 textureScale) {
    // The result is used without a test, so the part must carry a MeshRenderer; an object fresh
    // from Joint is given none here.
    MeshRenderer& mesh = *part.GetComponent<MeshRenderer>();
    // Edits a copy and sets it back whole, so the fields not named here, the base colour among
    // them, keep their values.
    Material m = mesh.material();
    m.pattern = pattern;
    m.patternColor = patternColor;
    m.textureScale = textureScale;
    mesh.SetMaterial(m);
}

GameObject& Light(const char* name, Transform* parent, PrimitiveShape shape, glm::vec3 position,
                  glm::vec3 scale, glm::vec4 color) {
    GameObject& part = Part(name, parent, shape, position, scale, color);
    part.GetComponent<MeshRenderer>()->SetUnlit(true);
    return part;
}

void Spin(GameObject& part, glm::vec3 axis, float degreesPerSecond) {
    auto& motion = part.AddComponent<PartMotion>();
    motion.axis = axis;
    motion.spin = degreesPerSecond;
}

void Swing(GameObject& part, glm::vec3 axis, float amplitude, float frequency, float phase,
           Transform* pace) {
    auto& motion = part.AddComponent<PartMotion>();
    motion.axis = axis;
    motion.amplitude = amplitude;
    motion.frequency = frequency;
    motion.phase = phase;
    motion.pace = pace;
}

void Wheels(Transform* at, float x, float y, float z, float diameter, float width) {
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    int i = 0;
    // The loops must run in the order of the names: +z before -z and -x before x make the first
    // wheel (-x, y, z) "WheelFL" and the last (x, y, -z) "WheelRR".
    for (float dz : {z, -z})
        for (float dx : {-x, x}) {
            GameObject& axle = Joint(names[i++], at, {dx, y, dz});
            // The roll that lays the cylinder along X is set on the tyre and not on the axle,
            // whose own axes stay level for turning.
            Part("Tyre", &axle.transform(), PrimitiveShape::Cylinder, {0, 0, 0},
                 {diameter, width * 0.5f, diameter}, palette::kTyre)
                .transform()
                .SetLocalEulerAngles({0, 0, 90});
            Part("Hub", &axle.transform(), PrimitiveShape::Cylinder, {dx > 0 ? 0.02f : -0.02f, 0, 0},
                 {diameter * 0.55f, width * 0.52f, diameter * 0.55f}, palette::kSteel)
                .transform()
                .SetLocalEulerAngles({0, 0, 90});
        }
}

}  // namespace rf::modelkit
