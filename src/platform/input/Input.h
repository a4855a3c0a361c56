#pragma once

#include "platform/input/KeyCode.h"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>

namespace rf {

class InputSource;
struct InputFrame;
struct Touch;

// The input of the current frame, polled from every source once at the start of the
// frame: Down and Up are true only in the frame in which the state changed.
// Besides what the sources name, keys drive the usual axes and buttons: "Horizontal"
// (A/D, arrows), "Vertical" (W/S, arrows), "Jump" (Space), "Fire1" (left mouse,
// left control), "Submit" (Return), "Cancel" (Escape). Unknown names read 0/false.
class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The fingers on the screen this frame, including those lifted since the last.
    static int touchCount();
    // The touch at `index` (0..touchCount()-1); a default touch out of range.
    static Touch GetTouch(int index);
    static bool anyKey();
    static bool anyKeyDown();

    static void AddSource(std::shared_ptr<InputSource> source);
    static void RemoveSource(const std::shared_ptr<InputSource>& source);
    static void ClearSources();

    // The merged frame being read now.
    static const InputFrame& current();
};

}  // namespace rf
