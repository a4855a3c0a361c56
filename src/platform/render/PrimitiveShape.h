/*
 * Names the primitive shapes; MeshStore counts them from Quad, the last.
 */
#pragma once

namespace rf {

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace rf
