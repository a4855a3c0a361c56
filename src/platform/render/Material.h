#pragma once

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace rf {

// The patterns a material can paint over its surface, made in the shader rather than
// read from image files: squares, bands along the texture's u, smooth value noise,
// and a blend from bottom (v = 0) to top (v = 1). One texture unit holds eight
// squares or bands across, and noise of eight cells.
enum class TexturePattern { None, Checker, Stripes, Noise, Gradient };

// How a surface looks: its colour (alpha below 1 is see-through, for fades), and
// optionally a pattern that blends from `color` to `patternColor`, placed on the
// surface by the main texture's offset and scale, so scrolling the offset moves it
// (flowing water, turning tank tracks). Unlit surfaces show their colour as it is
// (flames, glowing eyes, auras). Named float properties carry what a shader reads,
// such as the sky's "_Rotation" in degrees.
struct Material {
    glm::vec4 color{1.f};
    std::string texture;  // the name of a picture; a pattern paints it in its place
    glm::vec2 textureOffset{0.f};
    glm::vec2 textureScale{1.f};
    TexturePattern pattern = TexturePattern::None;
    glm::vec4 patternColor{0.f, 0.f, 0.f, 1.f};
    bool unlit = false;
    std::map<std::string, float, std::less<>> floats;

    // 0 for a name never set.
    float GetFloat(std::string_view name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.f : it->second;
    }
    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
    bool HasProperty(std::string_view name) const { return floats.contains(name); }
};

}  // namespace rf
