/*
 * Creates the game objects that scene builders are made of, each function adding the components
 * and setting the layout in one call. The interface helpers build on each other: Element sets the
 * rectangle, Panel and Label add an image or text to it, and MakeButton extends a Panel. Each
 * returns a reference to what it made, so callers can adjust it or parent more objects to it.
 */
#include "scenes/SceneKit.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"

namespace rf {

// Takes degrees and turns about the vertical axis: 90 carries +Z onto +X.
glm::quat SceneKit::Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}

GameObject& SceneKit::Solid(std::string name, Transform* parent, PrimitiveShape shape,
                            glm::vec3 localPosition, glm::vec3 scale, glm::vec4 color) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.SetShape(shape);
    mesh.SetColor(color);
    return object;
}

GameObject& SceneKit::Place(std::string name, Transform* parent, const MapPoint& point) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.transform().SetLocalPosition(point.position);
    object.transform().SetLocalRotation(Yaw(point.yaw));
    return object;
}

GameObject& SceneKit::Canvas(std::string name, int sortingOrder) {
    GameObject& object = GameObject::Create(std::move(name));
    // The `rf::` is required, as the plain name would find this function instead of the component.
    object.AddComponent<rf::Canvas>().sortingOrder = sortingOrder;
    object.AddComponent<RectTransform>();
    return object;
}

GameObject& SceneKit::Element(std::string name, Transform& parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors on one point the rectangle does not grow with its parent, so `sizeDelta`
    // is its actual size. Sharing that point as pivot means {1,1} needs negative offsets to move
    // inwards.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

GameObject& SceneKit::Stretch(std::string name, Transform& parent) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = glm::vec2(0.f);
    rect.anchorMax = glm::vec2(1.f);
    // With the anchors on opposite corners, `sizeDelta` is added to the parent's size, so zero
    // gives an exact fit at any resolution.
    rect.sizeDelta = glm::vec2(0.f);
    return object;
}

Image& SceneKit::Panel(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::vec4 color) {
    auto& image = Element(std::move(name), parent, anchor, position, size).AddComponent<Image>();
    image.color = color;
    return image;
}

Text& SceneKit::Label(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, std::string text, int fontSize, glm::vec4 color) {
    auto& label = Element(std::move(name), parent, anchor, position, size).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

Button& SceneKit::MakeButton(std::string name, Transform& parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, std::string caption,
                             std::function<void()> onClick, glm::vec4 color) {
    Image& face = Panel(std::move(name), parent, anchor, position, size, color);
    auto& button = face.gameObject().AddComponent<Button>();
    button.AddListener(std::move(onClick));
    Text& text = face.gameObject().AddComponent<Text>();
    text.text = std::move(caption);
    // The caption size follows the button's height: one 60 px high gets 28, one 56 px high gets
    // 20.
    text.fontSize = size.y >= 60.f ? 28 : 20;
    return button;
}

}  // namespace rf
