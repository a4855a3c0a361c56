/*
 * Reads and writes the player's totals and settings as single entries of the current engine's save
 * store. Setters and getters pass their key field to a few small helpers that add to the stored
 * number, replace it or read it. Nothing is cached, so a write shows in the next read. The static
 * coin calls go through the registered object when there is one and otherwise use the store
 * directly.
 */
#include "progress/playerPreferenceManagerScript.h"

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"

namespace rf {
namespace {

// Looked up on every call and never kept, so the helpers follow whichever engine is current.
KeyValueStore& Store() { return Engine::Current().store(); }
// With 120 stored, adding -20 leaves 100.
void Add(const std::string& key, int a) { AddToStoredInt(Store(), key, a); }
void Replace(const std::string& key, int a) { Store().SetInt(key, a); }
// The 0 for an unwritten key looks the same as a stored 0. PlayerSettings::Read tests HasKey
// first, so an unsaved touch setting is 5 there but 0 from getTouchSensitivity.
int Read(const std::string& key) { return Store().GetInt(key, 0); }
float ReadFloat(const std::string& key) { return Store().GetFloat(key, 0.f); }

}  // namespace

void playerPreferenceManagerScript::Awake() {
    // An object already registered is left in place, so waking a second one does not redirect the
    // static calls.
    if (!instance) instance = this;
}

void playerPreferenceManagerScript::SetTimesPlayed() { Add(timesPlayedString, 1); }
int playerPreferenceManagerScript::GetTimesPLayed() const { return Read(timesPlayedString); }
void playerPreferenceManagerScript::SetpistolSelectIndex(int a) { Replace(pistolSelectIndex, a); }
int playerPreferenceManagerScript::GetpistolSelectIndex() const { return Read(pistolSelectIndex); }
void playerPreferenceManagerScript::SetheavySelectIndex(int a) { Replace(heavySelectIndex, a); }
int playerPreferenceManagerScript::GetheavySelectIndex() const { return Read(heavySelectIndex); }
void playerPreferenceManagerScript::SetexHeavySelectIndex(int a) { Replace(exHeavySelectIndex, a); }
int playerPreferenceManagerScript::GetexHeavySelectIndex() const { return Read(exHeavySelectIndex); }

// With 100 coins and a score of 250, a call with 50 leaves 150 and 300. A caller that also passes
// the same coins to SetTotalScore counts them twice.
void playerPreferenceManagerScript::SetTotalCoins(int a) {
    Add(totalCoins, a);
    Add(totalScore, a);
}
int playerPreferenceManagerScript::GetTotalCoins() const { return Read(totalCoins); }
void playerPreferenceManagerScript::SetTotalGolds(int a) { Add(totalGolds, a); }
int playerPreferenceManagerScript::GetTotalGolds() const { return Read(totalGolds); }
void playerPreferenceManagerScript::SettotalHealth(int a) { Add(totalHealth, a); }
int playerPreferenceManagerScript::GettotalHealth() const { return Read(totalHealth); }
void playerPreferenceManagerScript::SetTotalDeaths(int a) { Add(totalDeaths, a); }
int playerPreferenceManagerScript::GetTotalDeaths() const { return Read(totalDeaths); }
void playerPreferenceManagerScript::SetTotalScore(int a) { Add(totalScore, a); }
int playerPreferenceManagerScript::GetTotalScore() const { return Read(totalScore); }
void playerPreferenceManagerScript::SetTotalPlatinum(int a) { Add(totalPlatinum, a); }
int playerPreferenceManagerScript::GetTotalPlatinum() const { return Read(totalPlatinum); }
void playerPreferenceManagerScript::SetTotalLevels(int a) { Add(totalLevel, a); }
int playerPreferenceManagerScript::GetTotalLevels() const { return Read(totalLevel); }

// Accumulates despite its name, like the totals: 0.25 stored and 0.5 passed leaves 0.75.
void playerPreferenceManagerScript::SetSlideValue(float a) {
    Store().SetFloat(slidevalue, ReadFloat(slidevalue) + a);
}
float playerPreferenceManagerScript::GetSlideValue() const { return ReadFloat(slidevalue); }

void playerPreferenceManagerScript::setHandGunPurchase(int input) { Replace(handGunPurchase, input); }
int playerPreferenceManagerScript::getHandGunPurchase() const { return Read(handGunPurchase); }
void playerPreferenceManagerScript::setAssult1GunPurchase(int input) {
    Replace(assult1GunPurchase, input);
}
int playerPreferenceManagerScript::getAssult1GunPurchase() const { return Read(assult1GunPurchase); }
void playerPreferenceManagerScript::setAssult2GunPurchase(int input) {
    Replace(assult2GunPurchase, input);
}
int playerPreferenceManagerScript::getAssult2GunPurchase() const { return Read(assult2GunPurchase); }
void playerPreferenceManagerScript::setAssult3GunPurchase(int input) {
    Replace(assult3GunPurchase, input);
}
int playerPreferenceManagerScript::getAssult3GunPurchase() const { return Read(assult3GunPurchase); }
void playerPreferenceManagerScript::setInput(int input) { Replace(InputType, input); }
int playerPreferenceManagerScript::getInput() const { return Read(InputType); }
// Stored without a range check; PlayerSettings::Read brings the value into 1 to 10 when it loads
// it.
void playerPreferenceManagerScript::setTouchSensitivity(int input) { Replace(TouchSensitivity, input); }
int playerPreferenceManagerScript::getTouchSensitivity() const { return Read(TouchSensitivity); }
void playerPreferenceManagerScript::setGyroSensitivity(int input) { Replace(GyroSensitivity, input); }
int playerPreferenceManagerScript::getGyroSensitivity() const { return Read(GyroSensitivity); }
void playerPreferenceManagerScript::setMusicSensitivity(float input) {
    Store().SetFloat(MusicSensitivity, input);
}
float playerPreferenceManagerScript::getMusicSensitivity() const { return ReadFloat(MusicSensitivity); }
void playerPreferenceManagerScript::setSoundSensitivity(float input) {
    Store().SetFloat(SoundSensitivity, input);
}
float playerPreferenceManagerScript::getSoundSensitivity() const { return ReadFloat(SoundSensitivity); }

void playerPreferenceManagerScript::AddGolds(int amount) {
    // Both branches have to name the same entry, because the balance would otherwise split between
    // scenes with a registered object and scenes without one.
    if (auto* store = instance.Get())
        store->SetTotalGolds(amount);
    else
        AddToStoredInt(Store(), keys::kTotalGolds, amount);
}

int playerPreferenceManagerScript::Golds() {
    // Makes the same choice as AddGolds, so a credit made either way shows up here.
    if (auto* store = instance.Get()) return store->GetTotalGolds();
    return Store().GetInt(keys::kTotalGolds, 0);
}

}  // namespace rf
