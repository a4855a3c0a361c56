/*
 * Animates a number on a text with a coroutine that advances once a frame on unscaled time.
 * OnEnable reads the target from the text itself, and StartCounnterEffect replaces a running count
 * with a new one. The `score` field holds the value last shown by CountTo, which lets a new count
 * continue from there.
 */
#include "level/CounnterEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace rf {
namespace {

// The whole text as a decimal number, or none.
std::optional<int> WholeNumber(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text: "12a" stops after 12 and gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// From 0 to 100, 0.25 s into 0.5 s gives 50. Callers divide by a positive duration, since their
// loops do not run otherwise.
int Between(int start, int target, float elapsed, float duration) {
    return static_cast<int>(static_cast<double>(start) +
                            static_cast<double>(target - start) * elapsed / duration);
}

}  // namespace

void CounnterEffect::OnEnable() {
    if (!ScoreCounttext) ScoreCounttext = GetComponent<Text>();
    if (!counterSound) counterSound = GetComponent<AudioSource>();
    StopSound();
    if (!ScoreCounttext) return;
    if (auto shown = WholeNumber(ScoreCounttext->text)) StartCounnterEffect(*shown);
}

void CounnterEffect::StartCounnterEffect(int target) {
    if (counting_) StopCoroutine(counting_);
    counting_ = StartCoroutine(CountTo(target));
}

Routine CounnterEffect::CountTo(int target) {
    PlaySound();
    // Fixed before the loop because `score` changes at each step.
    const int start = score;
    float elapsed = 0.f;
    while (elapsed < duration) {
        score = Between(start, target, elapsed, duration);
        Show(score);
        co_await NextFrame{};
        elapsed += Time::unscaledDeltaTime();
    }
    score = target;
    Show(score);
    StopSound();
    // Iterates over a copy, so a listener may add or remove listeners while it runs.
    for (const auto& listener : std::vector(onCounterComplete))
        if (listener) listener();
}

Routine CounnterEffect::AnimateFinalScore(int target) {
    int shown = ScoreCounttext ? WholeNumber(ScoreCounttext->text).value_or(score) : score;
    float elapsed = 0.f;
    while (elapsed < duration) {
        // With steps of 0.125 s over 0.5 s, 0 to 100 shows 0, 25, 62, 90, then 100.
        shown = Between(shown, target, elapsed, duration);
        Show(shown);
        co_await NextFrame{};
        elapsed += Time::unscaledDeltaTime();
    }
    Show(target);
}

void CounnterEffect::Show(int value) {
    if (ScoreCounttext) ScoreCounttext->SetText(std::to_string(value));
}

void CounnterEffect::PlaySound() {
    if (counterSound) counterSound->Play();
}

void CounnterEffect::StopSound() {
    if (counterSound) counterSound->Stop();
}

const OpTable* CounnterEffect::Operations() const {
    static const OpTable table =
        OpTable::For<CounnterEffect>().Add("StartCounnterEffect", &CounnterEffect::StartCounnterEffect);
    return &table;
}

}  // namespace rf
