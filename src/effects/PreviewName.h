#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rf {

class GameObject;
class Text;

// Names the preview on show: the label reads the name of the first shown preview
// (names in the order of the previews).
class PreviewName : public Component {
public:
    std::vector<Ref<GameObject>> previews;
    std::vector<std::string> names;
    Ref<Text> label;

    void Update() override;
};

}  // namespace rf
