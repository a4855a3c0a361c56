/*
 * Builds the daily reward window in code: an object with the rewards and the window component, and
 * below it a canvas with the list of days, the buttons, the reward message and the testing tools.
 * The window component receives pointers to the parts as they are made, and a prefab from which it
 * can make the entries of the list. The buttons are created with empty actions. Bind comes last,
 * because it looks for the buttons by name in the finished tree.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progress/DailyRewardUI.h"
#include "progress/DailyRewards.h"
#include "progress/DailyRewardsInterface.h"
#include "scenes/ControlBindings.h"
#include "scenes/MenuKit.h"

#include <memory>
#include <string>

namespace rf {
namespace {

using Kit = SceneKit;
using namespace menu;
using W = DailyRewardsInterface;

// Sets both how many rewards are added and where the entry positions start again. The row's offset
// in EntryPrefab is written for seven, so another count needs that changed too.
constexpr int kDays = 7;
// Seven entries with gaps of 10 take 7 * 150 + 6 * 10 = 1110, which fits the list's width of 1160.
constexpr float kEntryWidth = 150.f;
constexpr glm::vec4 kUnclaimed{0.28f, 0.33f, 0.52f, 1.f};

// One day of the list. Entries are laid out in a row in the order they are made,
// which is day order.
Prefab EntryPrefab(Transform& row) {
    // The count of copies made lives in the prefab's own function: the window keeps
    // the one prefab and makes every entry from it.
    return Prefab{"DailyRewardEntry", [made = 0, &row]() mutable -> GameObject& {
                      // The remainder sends the eighth copy back to the first place, so a list
                      // made again from the same prefab lines up as before. The row is captured by
                      // reference and has to outlive the prefab.
                      const int slot = made++ % kDays;
                      // Centres the row on its middle entry, slot 3: the step is 160, so slot 0
                      // lies at -480, slot 3 at 0 and slot 6 at 480.
                      const float x = -3.f * (kEntryWidth + 10.f) + static_cast<float>(slot) * (kEntryWidth + 10.f);
                      Image& background = Kit::Panel("DailyReward", row, kCenter, {x, 0},
                                                     {kEntryWidth, 190}, kUnclaimed);
                      auto& entry = background.gameObject().AddComponent<DailyRewardUI>();
                      entry.imageRewardBackground = &background;
                      entry.textDay = &Kit::Label("Day", background.transform(), kTop, {0, -8}, {140, 34}, "", 24);
                      GameObject& set = Kit::Element("ImgSet", background.transform(), kCenter, {0, 0}, {100, 80});
                      entry.imgset = &set.transform();
                      // The entry takes its unclaimed colour from the picture when it wakes,
                      // which is when the window first shows; until then it has the same.
                      Image& picture = Kit::Panel("Picture", set.transform(), kCenter, {0, 0}, {80, 60}, kUnclaimed);
                      entry.colorUnclaimed = kUnclaimed;
                      // Keeps the picture from taking pointer hits meant for what lies behind it.
                      picture.raycastTarget = false;
                      picture.sprite = "coin";
                      entry.imageReward = &picture;
                      entry.textReward = &Kit::Label("Amount", background.transform(), kBottom, {0, 10}, {140, 34}, "", 22);
                      entry.showRewardName = false;
                      Image& tick = Kit::Panel("Claimed", background.transform(), kTopRight, {-6, -6}, {36, 36}, kGo);
                      tick.gameObject().AddComponent<Text>().text = "OK";
                      // The tick starts hidden; the entry keeps the object itself, not just its
                      // image, so that picture and text can be shown together.
                      tick.gameObject().SetActive(false);
                      entry.claimed = &tick.gameObject();
                      return background.gameObject();
                  }};
}

}  // namespace

DailyRewardsInterface& BuildDailyRewardWindow() {
    GameObject& root = GameObject::Create("DailyRewards");
    auto& rewards = root.AddComponent<DailyRewards>();
    // Days count from 1 but the list from 0: day 3 is stored at index 2 with the key "coins_day3".
    for (int day = 1; day <= kDays; ++day)
        rewards.rewards.push_back(DailyRewards::Reward{"COINS", W::CoinsForDay(day), "coins_day" + std::to_string(day)});
    auto& window = root.AddComponent<DailyRewardsInterface>();

    // The window's canvas lives under the rewards object, so it stays with it across
    // scene loads.
    GameObject& canvas = GameObject::Create("DailyRewardCanvas", &root.transform());
    canvas.AddComponent<rf::Canvas>().sortingOrder = 20;
    canvas.AddComponent<RectTransform>();
    window.canvas = &canvas;
    Transform& at = canvas.transform();
    GameObject& backdrop = Kit::Stretch("Backdrop", at);
    backdrop.AddComponent<Image>().color = kBackdrop;
    Image& box = Kit::Panel("Window", at, kCenter, {0, 0}, {1200, 520}, kBox);
    Transform& inside = box.transform();
    Kit::Label("Title", inside, kTop, {0, -16}, {800, 56}, "DAILY REWARDS", 44, kGold);
    GameObject& list = Kit::Element("DailyRewardsList", inside, kCenter, {0, 30}, {1160, 210});
    // The list scrolls sideways only, as the days lie in a single row.
    window.scrollRect = &list.AddComponent<ScrollRect>();
    window.scrollRect->horizontal = true;
    window.scrollRect->vertical = false;
    GameObject& group = Kit::Stretch("DailyRewardsGroup", list.transform());
    // Relies on Stretch having given the group its RectTransform.
    window.scrollRect->content = group.GetComponent<RectTransform>();
    window.dailyRewardsGroup = &group.transform();
    window.dailyRewardPrefab = EntryPrefab(group.transform());
    window.textTimeDue = &Kit::Label("TimeDue", inside, kBottom, {0, 100}, {900, 40}, "", 26);
    // CLAIM and CLOSE have the same place and size, and the table gives both Return and pad A, so
    // only one of them should be active at a time.
    window.buttonClaim = &Kit::MakeButton("ClaimButton", inside, kBottom, {0, 24}, {260, 66}, "CLAIM", [] {}, kGo);
    window.buttonClose = &Kit::MakeButton("CloseButton", inside, kBottom, {0, 24}, {260, 66}, "CLOSE", [] {});
    window.buttonCloseWindow =
        &Kit::MakeButton("CloseWindowButton", inside, kTopRight, {-12, -12}, {56, 56}, "X", [] {}, kStop);

    // A child of the canvas rather than of the window box, so its place and visibility do not
    // depend on the box.
    Image& message = Kit::Panel("RewardMessage", at, kCenter, {0, 0}, {560, 320}, glm::vec4(0.1f, 0.12f, 0.2f, 1.f));
    window.panelReward = &message.gameObject();
    Image& picture = Kit::Panel("RewardPicture", message.transform(), kTop, {0, -30}, {120, 90}, kGold);
    picture.raycastTarget = false;
    picture.sprite = "coin";
    window.imageReward = &picture;
    window.textReward = &Kit::Label("RewardText", message.transform(), kCenter, {0, -10}, {520, 50}, "", 32, kGold);
    window.buttonCloseReward =
        &Kit::MakeButton("CloseRewardButton", message.transform(), kBottom, {0, 24}, {200, 60}, "OK", [] {}, kGo);
    // Hidden only once its parts are made. Bind still reaches the OK button in it, as its search
    // does not ask whether an object is active.
    message.gameObject().SetActive(false);

    // The testing buttons, shown only while the window is built with isDebug.
    GameObject& debug = Kit::Element("DebugPanel", inside, kBottomLeft, {16, 16}, {300, 140});
    window.panelDebug = &debug;
    Transform& tools = debug.transform();
    // A grid of two by two with gaps of 8: columns are 144 + 8 = 152 apart and rows 40 + 8 = 48.
    // These buttons are not in the controls table and so get no key.
    window.buttonAdvanceDay = &Kit::MakeButton("AdvanceDay", tools, kTopLeft, {0, 0}, {144, 40}, "+1 DAY", [] {});
    window.buttonAdvanceHour =
        &Kit::MakeButton("AdvanceHour", tools, kTopLeft, {152, 0}, {144, 40}, "+1 HOUR", [] {});
    window.buttonReset = &Kit::MakeButton("ResetRewards", tools, kTopLeft, {0, -48}, {144, 40}, "RESET", [] {});
    window.buttonReloadScene = &Kit::MakeButton("ReloadScene", tools, kTopLeft, {152, -48}, {144, 40}, "RELOAD", [] {});
    // The names of the canvas and of the claim and close buttons above have to match the controls
    // table; one that differs is logged there and stays without its key.
    ControlBindings::Bind({&canvas});
    return window;
}

}  // namespace rf
