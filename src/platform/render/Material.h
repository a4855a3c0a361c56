#pragma once

#include <glm/glm.hpp>

#include <string>

namespace rf {

// A colour, and optionally a texture tinted by it.
struct Material {
    glm::vec4 color{1.f};
    std::string texture;
    // Where the texture starts, in texture widths (scrolled tank tracks move it).
    glm::vec2 mainTextureOffset{0.f};
};

}  // namespace rf
