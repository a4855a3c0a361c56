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
// (flames, the sky, glowing auras). Named floats carry the settings a shader reads,
// such as the sky's "_Rotation" in degrees.
struct Material {
    glm::vec4 color{1.f};
    std::string texture;  // the name of a picture; a pattern paints it in its place
    TexturePattern pattern = TexturePattern::None;
    glm::vec4 patternColor{0.f, 0.f, 0.f, 1.f};
    glm::vec2 mainTextureOffset{0.f};
    glm::vec2 mainTextureScale{1.f};
    bool unlit = false;

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 for a name never set.
    float GetFloat(std::string_view name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.f : it->second;
    }
    bool HasProperty(std::string_view name) const { return floats_.contains(name); }

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace rf
