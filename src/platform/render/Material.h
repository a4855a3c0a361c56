#pragma once

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace rf {

// A colour, and optionally a texture tinted by it. The texture's offset scrolls it
// (water); named float properties carry what a shader would read ("_Rotation" of a sky).
struct Material {
    glm::vec4 color{1.f};
    std::string texture;
    glm::vec2 textureOffset{0.f};
    std::map<std::string, float, std::less<>> floats;

    float GetFloat(std::string_view name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.f : it->second;
    }
    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
};

}  // namespace rf
