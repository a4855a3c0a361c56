#pragma once

#include <glm/glm.hpp>

namespace rf::palette {

// One palette for the whole game, so that a glance tells friend from foe: the
// player's side is painted in clean blues, whites and its skin's colour with cyan
// lights; enemies are gunmetal and red with glowing orange eyes; the city is in
// muted greys and greens; effects glow in warm or magic colours.
inline constexpr glm::vec4 kWhite{0.92f, 0.93f, 0.95f, 1.f};
inline constexpr glm::vec4 kSteel{0.62f, 0.65f, 0.7f, 1.f};
inline constexpr glm::vec4 kJoint{0.18f, 0.19f, 0.22f, 1.f};
inline constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1.f};
inline constexpr glm::vec4 kGlass{0.35f, 0.6f, 0.85f, 1.f};
inline constexpr glm::vec4 kPlayerLight{0.3f, 0.95f, 1.f, 1.f};

// The robot skins of "VehicleIndex" 0 to 3: blue, red, green, gold.
inline constexpr glm::vec4 kSkins[4] = {
    {0.15f, 0.4f, 0.9f, 1.f},
    {0.85f, 0.18f, 0.15f, 1.f},
    {0.2f, 0.7f, 0.3f, 1.f},
    {0.95f, 0.72f, 0.15f, 1.f},
};

inline constexpr glm::vec4 kEnemyArmour{0.22f, 0.22f, 0.25f, 1.f};
inline constexpr glm::vec4 kEnemyPaint{0.75f, 0.08f, 0.08f, 1.f};
inline constexpr glm::vec4 kEnemyEye{1.f, 0.55f, 0.05f, 1.f};

inline constexpr glm::vec4 kBark{0.42f, 0.27f, 0.14f, 1.f};
inline constexpr glm::vec4 kLeaf{0.2f, 0.6f, 0.22f, 1.f};
inline constexpr glm::vec4 kConcrete{0.58f, 0.58f, 0.6f, 1.f};
inline constexpr glm::vec4 kAsphalt{0.2f, 0.2f, 0.22f, 1.f};
inline constexpr glm::vec4 kWindow{0.25f, 0.35f, 0.45f, 1.f};
inline constexpr glm::vec4 kRoof{0.3f, 0.3f, 0.33f, 1.f};

inline constexpr glm::vec4 kFireStart{1.f, 0.85f, 0.35f, 1.f};
inline constexpr glm::vec4 kFireEnd{0.9f, 0.15f, 0.02f, 0.f};
inline constexpr glm::vec4 kSmoke{0.3f, 0.3f, 0.32f, 0.6f};
inline constexpr glm::vec4 kMagic{0.45f, 0.85f, 1.f, 0.9f};
inline constexpr glm::vec4 kCoin{1.f, 0.82f, 0.2f, 1.f};

}  // namespace rf::palette
