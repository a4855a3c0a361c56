#include "scenes/GamePlayEffects.h"

#include "ads/NexadNativeAds.h"
#include "ads/RateUsHelper.h"
#include "effects/DestroyAfterSpecificTime.h"
#include "effects/DestroyDelayed.h"
#include "effects/DisableObject.h"
#include "effects/SmoothSineMovement.h"
#include "effects/WeatherFeels.h"
#include "forms/PlayerEffectControl.h"
#include "forms/TreeDamage.h"
#include "forms/TreePickup.h"
#include "level/CounnterEffect.h"
#include "level/EnteringDanceArea.h"
#include "level/GameManager.h"
#include "level/Hide_Minimap_Item.h"
#include "level/IgnoreAudioListener.h"
#include "level/LevelUp.h"
#include "level/PowerFiller.h"
#include "level/SfxCheck.h"
#include "level/UIManager.h"
#include "level/levelcompleteenemyhide.h"
#include "level/oneneblecomplete.h"
#include "level/walksound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "scenes/AdsContent.h"
#include "scenes/SceneKit.h"

#include <numbers>
#include <string>

namespace rf {
namespace {

using Kit = SceneKit;
using Shape = PrimitiveShape;

constexpr glm::vec2 kTop{0.5f, 1.f}, kTopRight{1.f, 1.f}, kCenter{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.f};
constexpr glm::vec4 kBox{0.05f, 0.07f, 0.12f, 0.95f};
constexpr glm::vec4 kGold{1.f, 0.85f, 0.2f, 1.f};
constexpr glm::vec4 kGo{0.15f, 0.6f, 0.25f, 1.f};
constexpr glm::vec4 kGrey{0.35f, 0.35f, 0.4f, 1.f};

// Shows and hides another object along with its own: the enemy-clearing volume in the
// world follows the level-complete barrier of the play screen.
class ShownAlong : public Component {
public:
    Ref<GameObject> follower;
    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

private:
    void Set(bool shown) {
        if (follower) follower->SetActive(shown);
    }
};

// A trigger box in the world; static, so it hears the bodies that pass.
GameObject& Volume(std::string name, Transform* parent, glm::vec3 position, glm::vec3 size) {
    GameObject& volume = GameObject::Create(std::move(name), parent);
    volume.transform().SetLocalPosition(position);
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return volume;
}

AudioSource& Music(std::string name, Transform* parent, const char* clip, bool playing) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = AudioClip::Make(clip, 90.f);
    source.loop = true;
    source.playOnAwake = true;  // the dance area switches music by enabling sources
    source.volume = 0.6f;
    source.SetEnabled(playing);
    return source;
}

// ---- The level-complete screen ----

// The rating prompt: five stars for the rating helper, and a way out without rating.
GameObject& RateUsPrompt(Transform& dialog) {
    Image& prompt = Kit::Panel("RateUsPanel", dialog, kCenter, {0, 0}, {520, 260}, kBox);
    Kit::Label("RateUsTitle", prompt.transform(), kTop, {0, -18}, {480, 44}, "ENJOYING THE GAME?",
               32, kGold);
    Text& info = Kit::Label("RateUsText", prompt.transform(), kTop, {0, -64}, {480, 30},
                            "Rate us five stars!", 22);
    GameObject& promptObject = prompt.gameObject();
    auto& helper = promptObject.AddComponent<RateUsHelper>();
    helper.rateUsGoldStarts = "star_gold";
    helper.infoText = &info;
    for (int star = 1; star <= 5; ++star) {
        Button& button = Kit::MakeButton(
            "Star" + std::to_string(star), prompt.transform(), kCenter,
            {-160.f + 80.f * static_cast<float>(star - 1), 0}, {64, 64}, "*",
            [ref = Ref<RateUsHelper>(&helper), star] {
                if (ref) ref->RateUs(star);
            },
            kGrey);
        button.gameObject().GetComponent<Image>()->sprite = "star_empty";
        helper.startButtons.push_back(&button);
    }
    Ref<GameObject> self = &promptObject;
    Kit::MakeButton("RateUsLater", prompt.transform(), kBottom, {0, 16}, {180, 50}, "LATER",
                    [self] {
                        if (self) self->SetActive(false);
                    }, kGrey);
    promptObject.SetActive(false);
    return promptObject;
}

// The slot of the native ad: the ad manager asks for an ad when the slot first shows
// and shows its content once one has come.
GameObject& NativeAdSlot(Transform& dialog) {
    GameObject& slot = Kit::Element("NativeAdSlot", dialog, kBottom, {0, 20}, {600, 120});
    auto& ads = slot.AddComponent<NexadNativeAds>();
    ads.idNative = AdsContent::Load().nativeId;
    Image& content = Kit::Panel("NativeAdContent", slot.transform(), kCenter, {0, 0}, {600, 120},
                                glm::vec4(0.1f, 0.1f, 0.1f, 0.9f));
    Transform& at = content.transform();
    ads.adNativePanel = &content.gameObject();
    ads.adIcon = &Kit::Element("AdIcon", at, {0.f, 0.5f}, {10, 0}, {96, 96}).AddComponent<RawImage>();
    ads.adChoices = &Kit::Element("AdChoices", at, {1.f, 1.f}, {-4, -4}, {24, 24}).AddComponent<RawImage>();
    ads.adHeadline = &Kit::Label("AdHeadline", at, {0.f, 1.f}, {116, -10}, {320, 34}, "", 24, kGold);
    ads.adAdvertiser = &Kit::Label("AdAdvertiser", at, {0.f, 0.f}, {116, 12}, {320, 28}, "", 18);
    ads.adCallToAction = &Kit::Label("AdCallToAction", at, {1.f, 0.5f}, {-14, 0}, {140, 50}, "", 22);
    Kit::Label("NativeAdTag", at, {0.f, 1.f}, {6, -4}, {40, 20}, "AD", 14, kGold);
    slot.SetActive(false);
    return slot;
}

GameObject& FirstLevelBonus(Transform& dialog, const Ref<GameObject>& completePanel) {
    Image& bonus = Kit::Panel("FirstLevelBonus", dialog, kCenter, {0, 0}, {600, 400}, kBox);
    Kit::Label("BonusTitle", bonus.transform(), kTop, {0, -20}, {560, 50}, "FIRST LEVEL DONE!", 40,
               kGold);
    Kit::Label("BonusText", bonus.transform(), kCenter, {0, 30}, {560, 80},
               "Well played, commander. More robots wait in the garage.", 22);
    Ref<GameObject> self = &bonus.gameObject();
    // The bonus stands in for the completion panel; continuing brings that one back,
    // with its next-level, restart and menu buttons.
    Kit::MakeButton("BonusContinue", bonus.transform(), kBottom, {0, 30}, {240, 64}, "CONTINUE",
                    [self, completePanel] {
                        if (self) self->SetActive(false);
                        if (completePanel) completePanel->SetActive(true);
                    }, kGo);
    bonus.gameObject().SetActive(false);
    return bonus.gameObject();
}

void LevelCompleteScreen(UIManager& ui) {
    if (!Present(static_cast<bool>(ui.WinDialouge), "UIManager.WinDialouge")) return;
    GameObject& dialog = *ui.WinDialouge;
    Transform* box = dialog.transform().Find("Box");
    if (!Present(box != nullptr, "the win dialog's Box")) return;
    auto& choice = dialog.AddComponent<oneneblecomplete>();
    choice.completepanel = &box->gameObject();

    choice.nativead = &NativeAdSlot(dialog.transform());
    choice.rateus = &RateUsPrompt(dialog.transform());
    choice.bonus = &FirstLevelBonus(dialog.transform(), choice.completepanel);
}

// The number of the level just played, counting up to the next one under a badge.
void LevelUpBadge(Transform& box) {
    GameObject& holder = Kit::Element("LevelUp", box, kTopRight, {-16, -16}, {140, 110});
    auto& levelUp = holder.AddComponent<LevelUp>();
    Image& badge = Kit::Panel("LevelUpBadge", holder.transform(), kTop, {0, 0}, {140, 34}, kGold);
    Kit::Label("LevelUpCaption", badge.transform(), kCenter, {0, 0}, {140, 30}, "LEVEL UP!", 20,
               glm::vec4(0.1f, 0.1f, 0.1f, 1.f));
    badge.gameObject().SetActive(false);
    levelUp.levelup = &badge.gameObject();
    Text& number = Kit::Label("LevelUpNumber", holder.transform(), kBottom, {0, 0}, {140, 70}, "1",
                              54, kGold);
    auto& tick = number.gameObject().AddComponent<AudioSource>();
    tick.clip = AudioClip::Make("counter_tick", 0.5f);
    tick.loop = true;
    number.gameObject().AddComponent<CounnterEffect>();
    levelUp.leveluptext = &number;
}

// ---- The world ----

// The level's music, which the dance areas of the level layouts switch off while the
// player dances.
void GameplayMusic(Transform& at) {
    AudioSource& music = Music("GameplayMusic", &at, "gameplay_music", true);
    for (GameObject* object : Engine::Current().BuildTarget().Objects())
        if (auto* dance = object->GetComponent<EnteringDanceArea>()) dance->gameplaysound = &music;
}

// Enemies and their shots vanish (unpaid) while the level-complete barrier is up.
void EnemyClearing(UIManager& ui, Transform& at) {
    // Covers the largest play area a level may have, up to its sky.
    GameObject& volume = Volume("LevelCompleteEnemyHide", &at, {0, 100, 0}, {320, 260, 320});
    volume.AddComponent<levelcompleteenemyhide>();
    volume.SetActive(false);
    if (Present(static_cast<bool>(ui.levelcompletehurdle), "UIManager.levelcompletehurdle"))
        ui.levelcompletehurdle->AddComponent<ShownAlong>().follower = &volume;
}

void Scenery(Transform& at) {
    RenderSettings::skybox().texture = "sky";
    GameObject::Create("Weather", &at).AddComponent<WeatherFeels>().SkyMoveSpeedMultiplier = 1.5f;

    // Balloons over the corners bob and turn slowly.
    const glm::vec3 balloons[] = {{-30, 14, -30}, {30, 16, 30}, {-30, 12, 30}};
    int number = 0;
    for (const glm::vec3& place : balloons) {
        GameObject& balloon = Kit::Solid("Balloon_" + std::to_string(++number), &at, Shape::Sphere,
                                         place, glm::vec3(2.5f), glm::vec4(0.9f, 0.3f, 0.25f, 1.f));
        auto& sine = balloon.AddComponent<SmoothSineMovement>();
        const float phase = static_cast<float>(number);
        sine.movements = {
            {Axis::POSITION_Y, 0.25f, 4.f, true, false, phase, -10.f},
            {Axis::ROTATION_Y, 0.3f, 2.f * std::numbers::pi_v<float>, false, false, phase, -1.f}};
    }
}

// Wrecks of the fight before the player came: their fire dies down, the smoke clears
// and at last the wrecks are towed away.
void Wrecks(Transform& at) {
    const glm::vec3 wrecks[] = {{6, 0.6f, 34}, {-34, 0.6f, -5}};
    int number = 0;
    for (const glm::vec3& place : wrecks) {
        GameObject& wreck = Kit::Solid("Wreck_" + std::to_string(++number), &at, Shape::Cube, place,
                                       {2.2f, 1.2f, 4.4f}, glm::vec4(0.12f, 0.1f, 0.1f, 1.f));
        wreck.AddComponent<DestroyAfterSpecificTime>().time = 120.f;
        GameObject& fire = GameObject::Create("Fire", &wreck.transform());
        auto& flames = fire.AddComponent<ParticleSystem>();
        flames.loop = true;
        fire.AddComponent<DisableObject>().time = 20.f;
        GameObject& smoke = GameObject::Create("Smoke", &wreck.transform());
        smoke.transform().SetLocalPosition({0, 1.5f, 0});
        auto& puffs = smoke.AddComponent<ParticleSystem>();
        puffs.loop = true;
        puffs.duration = 4.f;
        smoke.AddComponent<DestroyDelayed>().destroyTime = 60.f;
    }
}

// Every enemy copy carries a minimap marker that is shown while it is.
void MarkEnemies(GameManager& manager) {
    auto mark = [](std::vector<Prefab>& set, const char* icon) {
        for (Prefab& prefab : set) {
            if (!prefab) continue;
            prefab.build = [build = prefab.build, icon]() -> GameObject& {
                GameObject& enemy = build();
                if (!enemy.GetComponent<MiniMapMarker>()) {
                    auto& marker = enemy.AddComponent<MiniMapMarker>();
                    marker.icon = icon;
                    marker.color = glm::vec4(0.95f, 0.2f, 0.15f, 1.f);
                }
                enemy.AddComponent<Hide_Minimap_Item>();
                return enemy;
            };
        }
    };
    for (auto* set : {&manager.enemies, &manager.FreeModeEnemies, &manager.Advancedmode_enemies_1,
                      &manager.Advancedmode_enemies_2, &manager.Advancedmode_enemies_3})
        mark(*set, "enemy");
    mark(manager.FlyingEnemy, "enemy_air");
}

// Leaf pickups show on the minimap while they wait to be taken.
void MarkPickups() {
    for (GameObject* object : Engine::Current().BuildTarget().Objects()) {
        if (!object->GetComponent<TreePickup>()) continue;
        auto& marker = object->AddComponent<MiniMapMarker>();
        marker.icon = "pickup";
        marker.color = glm::vec4(0.3f, 0.95f, 0.3f, 1.f);
        object->AddComponent<Hide_Minimap_Item>();
    }
}

// A dark overlay on a power button that drains while the button is locked.
PowerFiller& CooldownOverlay(GameObject& button) {
    GameObject& overlay = Kit::Stretch("Cooldown", button.transform());
    Image& shade = overlay.AddComponent<Image>();
    shade.color = glm::vec4(0.f, 0.f, 0.f, 0.55f);
    shade.sprite = "radial_fill";
    shade.raycastTarget = false;
    auto& filler = overlay.AddComponent<PowerFiller>();
    filler.cooldown = &shade;
    overlay.SetActive(false);
    return filler;
}

// The robot's powers lock all four buttons for the time of the power used; each
// button's overlay drains over that time. The times are the robot's own (a test holds
// them to the moment the buttons come back).
void PowerCooldowns(GameManager& manager) {
    constexpr float kLockSeconds[] = {2.3f, 2.5f, 4.2f, 1.1f};  // blast, fly hit, throw, spin
    auto* powers = manager.RobotPlayer ? manager.RobotPlayer->GetComponent<PlayerEffectControl>() : nullptr;
    if (!Present(powers != nullptr, "the robot's PlayerEffectControl")) return;
    std::vector<Ref<PowerFiller>> overlays;
    for (const auto& button : powers->powersbtn)
        if (button) overlays.push_back(&CooldownOverlay(*button));
    for (size_t i = 0; i < powers->powersbtn.size() && i < std::size(kLockSeconds); ++i) {
        Button* button = powers->powersbtn[i] ? powers->powersbtn[i]->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->AddListener([overlays, lock = kLockSeconds[i]] {
            for (const auto& overlay : overlays) {
                if (!overlay) continue;
                overlay->waitTime = lock;
                overlay->gameObject().SetActive(false);
                overlay->gameObject().SetActive(true);
            }
        });
    }
}

// The tree's power-time bar drains over the leaf power's time.
void LeafPowerBar(GameManager& manager) {
    for (const auto& tree : manager.treePlayer) {
        auto* damage = tree ? tree->GetComponent<TreeDamage>() : nullptr;
        if (!damage || !damage->powerfiller) continue;
        GameObject& bar = *damage->powerfiller;
        if (bar.GetComponent<PowerFiller>()) continue;  // the trees share one bar
        auto& filler = bar.AddComponent<PowerFiller>();
        filler.cooldown = bar.GetComponent<Image>();
        filler.waitTime = TreeDamage::kPowerSeconds;
    }
}

void Sounds(GameManager& manager, UIManager& ui, Transform& at) {
    GameObject& ambience = GameObject::Create("CityAmbience", &at);
    auto& hum = ambience.AddComponent<AudioSource>();
    hum.clip = AudioClip::Make("city_ambience", 60.f);
    hum.loop = true;
    hum.volume = 0.3f;
    ambience.AddComponent<SfxCheck>();

    // The pause dialog's music plays while the pause has muted everything else.
    auto& exemptions = GameObject::Create("AudioExemptions", &at).AddComponent<IgnoreAudioListener>();
    if (Present(static_cast<bool>(ui.PauseDialouge), "UIManager.PauseDialouge")) {
        AudioSource& pauseMusic = Music("PauseMusic", &ui.PauseDialouge->transform(), "pause_music", true);
        pauseMusic.volume = 0.5f;
        exemptions.ignorelistner.push_back(&pauseMusic);
    }

    if (Present(static_cast<bool>(manager.RobotPlayer), "GameManager.RobotPlayer")) {
        GameObject& robot = *manager.RobotPlayer;
        if (!robot.GetComponent<AudioSource>()) robot.AddComponent<AudioSource>();
        robot.AddComponent<walksound>().walk = AudioClip::Make("robot_step", 0.3f);
    }
}

}  // namespace

void PlaceGamePlayEffects(GameManager& manager, UIManager& ui) {
    GameObject& root = GameObject::Create("LevelEffects");
    Transform& at = root.transform();

    LevelCompleteScreen(ui);
    if (ui.WinDialouge)
        if (Transform* box = ui.WinDialouge->transform().Find("Box")) LevelUpBadge(*box);
    GameplayMusic(at);
    EnemyClearing(ui, at);
    Scenery(at);
    Wrecks(at);
    MarkEnemies(manager);
    MarkPickups();
    PowerCooldowns(manager);
    LeafPowerBar(manager);
    Sounds(manager, ui, at);
}

}  // namespace rf
