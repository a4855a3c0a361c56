#pragma once

// Small pieces the menu scenes share on top of SceneKit. Only the menu scenes'
// builders include this.

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "scenes/SceneKit.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace rf {

namespace menu {

inline constexpr glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
inline constexpr glm::vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};
inline constexpr glm::vec2 kCenter{0.5f, 0.5f}, kLeft{0.f, 0.5f}, kRight{1.f, 0.5f};

inline constexpr glm::vec4 kBackground{0.06f, 0.08f, 0.14f, 1.f};
inline constexpr glm::vec4 kBox{0.05f, 0.07f, 0.12f, 0.92f};
inline constexpr glm::vec4 kBackdrop{0.f, 0.f, 0.f, 0.65f};
inline constexpr glm::vec4 kGold{1.f, 0.85f, 0.2f, 1.f};
inline constexpr glm::vec4 kGo{0.15f, 0.6f, 0.25f, 1.f};
inline constexpr glm::vec4 kStop{0.75f, 0.2f, 0.15f, 1.f};
inline constexpr glm::vec4 kPlain{0.15f, 0.35f, 0.75f, 1.f};
inline constexpr glm::vec4 kFrame{1.f, 0.85f, 0.2f, 0.9f};

// Calls `op` on the live component behind `target`; a press after it is gone does
// nothing.
template <typename T, typename F>
std::function<void()> On(T& target, F op) {
    return [ref = Ref<T>(&target), op] {
        if (T* live = ref.Get()) op(*live);
    };
}

// A full-screen panel (hidden or shown) under `parent`.
GameObject& Screen(const char* name, Transform& parent, bool shown);
// A dialog: a backdrop that takes the touches behind it and a box with a title;
// returns the box. The dialog (the box's parent) starts hidden.
Transform& Dialog(const char* name, Transform& parent, const char* title, glm::vec2 size);
// A loading dialog with its progress bar; returns the bar (its object is the fill).
Image& LoadingDialog(const char* name, Transform& parent, GameObject*& dialog);
// The click every menu button plays.
AudioClipRef Click();

}  // namespace menu
}  // namespace rf
