#pragma once

#include <glm/glm.hpp>

#include <string>

namespace rf {

// A colour, and optionally a texture tinted by it.
struct Material {
    glm::vec4 color{1.f};
    std::string texture;
};

}  // namespace rf
