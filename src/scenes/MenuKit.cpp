/*
 * Assembles the repeated pieces of the menus from SceneKit elements: plain screens, titled dialogs
 * and a loading screen. Each root covers its parent and gets its active state here, so a caller
 * shows or hides the whole piece by switching that one object, children included.
 */
#include "scenes/MenuKit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rf::menu {

GameObject& Screen(const char* name, Transform& parent, bool shown) {
    GameObject& screen = SceneKit::Stretch(name, parent);
    screen.SetActive(shown);
    return screen;
}

Transform& Dialog(const char* name, Transform& parent, const char* title, glm::vec2 size) {
    GameObject& dialog = SceneKit::Stretch(name, parent);
    dialog.AddComponent<Image>().color = kBackdrop;
    dialog.SetActive(false);
    Image& box = SceneKit::Panel("Box", dialog.transform(), kCenter, {0, 0}, size, kBox);
    // The title keeps 20 px free on either side: a box 720 wide gets a 680 px label.
    SceneKit::Label("Title", box.transform(), kTop, {0, -20}, {size.x - 40, 50}, title, 36, kGold);
    return box.transform();
}

Image& LoadingDialog(const char* name, Transform& parent, GameObject*& dialog) {
    GameObject& screen = SceneKit::Stretch(name, parent);
    screen.AddComponent<Image>().color = glm::vec4(0.02f, 0.02f, 0.05f, 1.f);
    SceneKit::Label("LoadingText", screen.transform(), kCenter, {0, 40}, {400, 60}, "LOADING...", 40);
    Image& track = SceneKit::Panel("LoadingTrack", screen.transform(), kCenter, {0, -30}, {600, 28},
                                   glm::vec4(0.2f, 0.2f, 0.25f, 1.f));
    Image& bar = SceneKit::Panel("LoadingBar", track.transform(), kLeft, {0, 0}, {600, 28}, kGold);
    bar.sprite = "bar_fill";
    bar.raycastTarget = false;
    // The bar is as wide as its track, so progress shows through the fill amount alone, starting
    // from empty.
    bar.SetFillAmount(0.f);
    screen.SetActive(false);
    dialog = &screen;
    return bar;
}

AudioClipRef Click() { return AudioClip::Make("click", 0.15f); }

}  // namespace rf::menu
