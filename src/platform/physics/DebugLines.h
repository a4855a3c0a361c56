#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace rf {

struct DebugLine {
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    glm::vec3 color{1.f};
};

// Lines that the physics and navigation layers hand to whoever draws a debug view
// (colliders, the navmesh, agent paths). Plain data: the renderer draws it as it likes.
class DebugLines {
public:
    void Add(const glm::vec3& from, const glm::vec3& to, const glm::vec3& color) {
        lines_.push_back({from, to, color});
    }
    void Clear() { lines_.clear(); }
    const std::vector<DebugLine>& lines() const { return lines_; }
    size_t size() const { return lines_.size(); }

private:
    std::vector<DebugLine> lines_;
};

}  // namespace rf
