#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

// The profile store: named totals and settings over the save store. Totals are
// accumulated (read, add with 32-bit wrap-around, write back at once); settings are
// replaced. The object keeps no values of its own, so two profile stores, or a profile
// store and a direct use of the save store, always see the same values. Every read of
// a key never written gives 0.
//
// Each scene that deals with coins carries one; the first that wakes while no live one
// is registered becomes `instance`, later ones stay unregistered.
class playerPreferenceManagerScript : public Component {
public:
    static inline Ref<playerPreferenceManagerScript> instance;

    // The key of each value; the key text equals the field name.
    std::string timesPlayedString = "timesPlayedString";
    std::string pistolSelectIndex = "pistolSelectIndex";
    std::string heavySelectIndex = "heavySelectIndex";
    std::string exHeavySelectIndex = "exHeavySelectIndex";
    std::string totalCoins = "totalCoins";
    std::string totalGolds = "totalGolds";
    std::string totalHealth = "totalHealth";
    std::string totalDeaths = "totalDeaths";
    std::string totalScore = "totalScore";
    std::string totalPlatinum = "totalPlatinum";
    std::string totalLevel = "totalLevel";
    std::string slidevalue = "slidevalue";
    std::string handGunPurchase = "handGunPurchase";
    std::string assult1GunPurchase = "assult1GunPurchase";
    std::string assult2GunPurchase = "assult2GunPurchase";
    std::string assult3GunPurchase = "assult3GunPurchase";
    std::string InputType = "InputType";
    std::string TouchSensitivity = "TouchSensitivity";
    std::string GyroSensitivity = "GyroSensitivity";
    std::string MusicSensitivity = "MusicSensitivity";
    std::string SoundSensitivity = "SoundSensitivity";

    void Awake() override;

    void SetTimesPlayed();  // adds 1
    int GetTimesPLayed() const;
    void SetpistolSelectIndex(int a);
    int GetpistolSelectIndex() const;
    void SetheavySelectIndex(int a);
    int GetheavySelectIndex() const;
    void SetexHeavySelectIndex(int a);
    int GetexHeavySelectIndex() const;
    // Adds `a` to "totalCoins" and then to "totalScore".
    void SetTotalCoins(int a);
    int GetTotalCoins() const;
    // The coin balance: adds `a` (negative spends). It does not test the balance;
    // callers that spend test it first.
    void SetTotalGolds(int a);
    int GetTotalGolds() const;
    void SettotalHealth(int a);
    int GettotalHealth() const;
    void SetTotalDeaths(int a);
    int GetTotalDeaths() const;
    void SetTotalScore(int a);
    int GetTotalScore() const;
    void SetTotalPlatinum(int a);
    int GetTotalPlatinum() const;
    void SetTotalLevels(int a);
    int GetTotalLevels() const;
    void SetSlideValue(float a);  // adds
    float GetSlideValue() const;
    void setHandGunPurchase(int input);
    int getHandGunPurchase() const;
    void setAssult1GunPurchase(int input);
    int getAssult1GunPurchase() const;
    void setAssult2GunPurchase(int input);
    int getAssult2GunPurchase() const;
    void setAssult3GunPurchase(int input);
    int getAssult3GunPurchase() const;
    void setInput(int input);
    int getInput() const;
    void setTouchSensitivity(int input);
    int getTouchSensitivity() const;
    void setGyroSensitivity(int input);
    int getGyroSensitivity() const;
    void setMusicSensitivity(float input);
    float getMusicSensitivity() const;
    void setSoundSensitivity(float input);
    float getSoundSensitivity() const;

    // The coin balance for code that may run in a scene without a profile store: goes
    // through the registered one when there is one, else straight to the save store
    // with the same rule, so no credit is ever lost.
    static void AddGolds(int amount);
    static int Golds();
};

}  // namespace rf
