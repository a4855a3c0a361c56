/*
 * Builds a full-screen ad panel from UI objects, counts down in real time and reports through
 * onClosed_ whether the ad ran to its end. Tick must be fed the current real time; it closes the
 * panel itself when selfClosing_ is set, otherwise the button does. Both routes end in Finish,
 * after which open_ turns further calls away. Destroying an open panel removes its objects without
 * calling onClosed_.
 */
#include "platform/ads/AdPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <cmath>

namespace rf {
namespace {

GameObject& Element(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // An element anchored to one point pivots there too: the close button at {1, 1} with offset
    // -20 keeps its top right corner 20 units inside the panel's.
    rect.pivot = anchorMin == anchorMax ? anchorMin : glm::vec2(0.5f);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

}  // namespace

AdPanel::AdPanel(AdFormat format, double seconds, bool selfClosing,
                 std::function<void(bool)> onClosed)
    : format_(format), seconds_(seconds), selfClosing_(selfClosing), onClosed_(std::move(onClosed)) {
    now_ = openedAt_ = Time::realtimeAsDouble();
    GameObject& root = GameObject::Create("AdPanel");
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<RectTransform>();
    DontDestroyOnLoad(&root);
    object_ = &root;

    GameObject& back = Element("Backdrop", root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.AddComponent<Image>().color = {0.05f, 0.05f, 0.08f, 0.97f};

    Text& title = Element("Title", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 80})
                      .AddComponent<Text>();
    title.text = format == AdFormat::Rewarded ? "Rewarded video" : "Advertisement";
    title.fontSize = 48;

    Text& countdown =
        Element("Countdown", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {600, 60})
            .AddComponent<Text>();
    countdown.fontSize = 32;
    countdown_ = &countdown;

    GameObject& close = Element("Close", root.transform(), {1, 1}, {1, 1}, {-20, -20}, {90, 90});
    close.AddComponent<Image>().color = {0.8f, 0.8f, 0.8f, 1.f};
    close.AddComponent<Text>().text = "X";
    close.AddComponent<Button>().AddListener([this] { Close(); });
    // Fills in the countdown at once. With a length of zero and selfClosing_ set, onClosed_ runs
    // before the constructor returns.
    Tick(now_);
}

AdPanel::~AdPanel() {
    if (object_) Destroy(object_.Get());
}

void AdPanel::Tick(double now) {
    if (!open_) return;
    now_ = now;
    // The text rounds this up, so 4.2 seconds left reads "5 s" and "0 s" never appears.
    const double left = seconds_ - (now - openedAt_);
    if (Text* text = countdown_.Get())
        text->text = left > 0.0 ? fmt::format("{} s", static_cast<int>(std::ceil(left)))
                                : (format_ == AdFormat::Rewarded ? "Reward earned" : "Done");
    if (selfClosing_ && left <= 1e-6) Finish(true);
}

void AdPanel::Close() {
    if (!open_) return;
    // Judged by the last ticked time: a 5 second ad closed at 3 reports false, at 5 true. The
    // small margin absorbs floating-point error.
    Finish(now_ - openedAt_ >= seconds_ - 1e-6);
}

void AdPanel::Finish(bool completed) {
    open_ = false;
    if (object_) Destroy(object_.Get());
    object_.Reset();
    // Moved to a local and called last, so the callback may delete this panel: no member is
    // touched afterwards.
    auto closed = std::move(onClosed_);
    if (closed) closed(completed);
}

}  // namespace rf
