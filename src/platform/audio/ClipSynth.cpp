/*
 * Computes each sound sample by sample from sine waves and filtered noise, with no asset read.
 * SynthesizeClip lowercases the name, takes the first row of kKinds with a matching word and runs
 * its maker. The result is faded at both ends unless the row is marked seamless, then scaled to a
 * set peak. Noise starts from a fixed seed in each maker, so repeated calls give equal samples.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace rf {
namespace {

constexpr float kRate = static_cast<float>(Mixer::kSampleRate);
constexpr float kTau = 6.2831853f;

struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give 0 to 16777215; dividing by 8388608 and subtracting 1 maps them to
        // -1 up to just under 1.
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }
};

std::vector<float> Make(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate));
}

float Time(size_t i) { return static_cast<float>(i) / kRate; }

// A fade of a few milliseconds at both ends, so nothing starts or stops with a click.
void Edges(std::vector<float>& s, float seconds = 0.004f) {
    // Capped at half the buffer so the two fades cannot overlap. The default 0.004 seconds is 176
    // samples; an empty buffer gives n = 0 and the loop, with its division, is skipped.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<float> Click() {
    auto s = Make(0.05f);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(kTau * 1800.f * Time(i)) * std::exp(-Time(i) * 90.f) * 0.6f;
    return s;
}

// Whole cycles of every partial fit the buffer, so the loop joins without a seam.
std::vector<float> Hum() {
    auto s = Make(1.f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // 55, 110, 165 and the 6 Hz wobble are all whole numbers of cycles in the one-second
        // buffer; a fractional frequency would break the join.
        s[i] = 0.35f * std::sin(kTau * 55.f * t) + 0.2f * std::sin(kTau * 110.f * t) +
               0.1f * std::sin(kTau * 165.f * t + 0.5f * std::sin(kTau * 6.f * t));
    }
    return s;
}

std::vector<float> Rotor() {
    auto s = Make(1.f);
    Noise noise{7};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // A one-pole low-pass filter: low moves 8% of the way to each new noise value, which dulls
        // the hiss. The other makers use the same step, and a larger factor lets more treble
        // through.
        low += (noise.Next() - low) * 0.08f;
        // Twelve pulses a second. The sixth power narrows them: halfway between peak and trough
        // the cosine term is 0.5, and 0.5 to the sixth is about 0.016.
        const float beat = std::pow(0.5f + 0.5f * std::cos(kTau * 12.f * t), 6.f);
        s[i] = (low * 2.2f * beat + 0.15f * std::sin(kTau * 48.f * t)) * 0.8f;
    }
    return s;
}

std::vector<float> Gunshot() {
    auto s = Make(0.18f);
    Noise noise{11};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.Next() - low) * 0.35f;
        s[i] = (low * 0.9f + 0.4f * std::sin(kTau * 90.f * t)) * std::exp(-t * 28.f);
    }
    return s;
}

std::vector<float> Whoosh() {
    auto s = Make(1.2f);
    Noise noise{13};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The filter opens as the sound goes on, from 0.02 at the start to 0.26 at 1.2 seconds, so
        // the noise brightens.
        const float cut = 0.02f + 0.2f * t;
        low += (noise.Next() - low) * cut;
        // Half a sine over the whole length: silent at both ends and loudest at 0.6 seconds. The
        // 1.2 must match the length given to Make.
        s[i] = low * std::sin(3.14159f * t / 1.2f) * 0.9f;
    }
    return s;
}

std::vector<float> Explosion() {
    auto s = Make(1.6f);
    Noise noise{17};
    float low = 0.f, lower = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.Next() - low) * 0.12f;
        // Filtering the filtered noise again leaves a deep rumble, which is much weaker and so is
        // weighted by 3 below.
        lower += (low - lower) * 0.05f;
        s[i] = (low * 0.8f + lower * 3.f + 0.5f * std::sin(kTau * 40.f * t) * std::exp(-t * 6.f)) *
               std::exp(-t * 2.6f);
    }
    return s;
}

std::vector<float> Roar() {
    auto s = Make(1.4f);
    Noise noise{19};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.Next() - low) * 0.1f;
        // Swings between 45 and 95, twice a second.
        const float f = 70.f + 25.f * std::sin(kTau * 2.f * t);
        const float body = std::sin(kTau * f * t + 2.f * std::sin(kTau * f * 0.5f * t));
        s[i] = (body * 0.45f + low * 0.6f) * std::sin(3.14159f * t / 1.4f);
    }
    return s;
}

std::vector<float> Footstep() {
    auto s = Make(0.12f);
    Noise noise{23};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.Next() - low) * 0.1f;
        s[i] = (low * 1.5f + 0.4f * std::sin(kTau * 70.f * t)) * std::exp(-t * 40.f);
    }
    return s;
}

std::vector<float> WingBeat() {
    auto s = Make(0.6f);
    Noise noise{29};
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.Next() - low) * 0.06f;
        // Cubing the half sine gathers the swell around its middle at 0.3 seconds: where the sine
        // is 0.5, the level is only 0.125.
        s[i] = low * 2.f * std::pow(std::sin(3.14159f * t / 0.6f), 3.f);
    }
    return s;
}

std::vector<float> Blip(float pitch, float seconds, float level) {
    auto s = Make(seconds);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(kTau * pitch * Time(i)) * std::exp(-Time(i) * 30.f) * level;
    return s;
}

// Eight bars of chords with a bass and a plucked tune over them; the two loops share
// the way they are made and differ in key, speed and tune.
std::vector<float> Music(bool menu) {
    const float beat = menu ? 0.5f : 0.375f;  // seconds a beat
    const int beats = 32;
    // 32 beats last 16 seconds for the menu and 12 for the level.
    auto s = Make(beat * beats);
    const float root = menu ? 220.f : 196.f;
    // Steps above the root (semitones) of each bar's chord.
    const int menuChords[] = {0, 5, 7, 3, 0, 5, 8, 7};
    const int levelChords[] = {0, 0, 3, 5, 0, 0, 7, 5};
    const int* chords = menu ? menuChords : levelChords;
    const int tune[] = {0, 7, 12, 7, 3, 7, 10, 7};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const int b = static_cast<int>(t / beat);
        const float inBeat = t - static_cast<float>(b) * beat;
        // Four beats make a bar, and the remainder keeps the index inside the eight-entry chord
        // tables.
        const int bar = (b / 4) % 8;
        // Twelve semitones double the frequency, so 5 steps above 220 Hz is 220 * 2^(5/12), about
        // 293.7 Hz.
        const float base = root * std::pow(2.f, static_cast<float>(chords[bar]) / 12.f);
        // An octave below the chord. The decay runs on inBeat, which restarts at each beat, so
        // every beat plucks the note anew.
        const float bass = 0.22f * std::sin(kTau * base * 0.5f * t) * std::exp(-inBeat * 3.f);
        float pad = 0.f;
        // Root, third and fifth of a major chord, held without decay.
        for (int step : {0, 4, 7}) pad += std::sin(kTau * base * std::pow(2.f, step / 12.f) * t);
        // One tune note a beat, moved along with the bar's chord; the level's loop enters the tune
        // three notes later.
        const int note = tune[(b + (menu ? 0 : 3)) % 8];
        const float lead = 0.12f * std::sin(kTau * base * 2.f * std::pow(2.f, note / 12.f) * t) *
                           std::exp(-inBeat * (menu ? 5.f : 9.f));
        const float drum = menu ? 0.f : 0.25f * std::sin(kTau * 60.f * inBeat) * std::exp(-inBeat * 25.f);
        s[i] = bass + 0.05f * pad + lead + drum;
    }
    return s;
}

// Every sound at one loudness: its peak at `peak`, so a mix of a few stays clear of
// clipping and no sound drowns the others.
void Normalise(std::vector<float>& s, float peak) {
    float top = 0.f;
    for (float x : s) top = std::max(top, std::fabs(x));
    // A silent buffer has no peak to scale by and would divide by zero.
    if (top <= 0.f) return;
    for (float& x : s) x *= peak / top;
}

bool Has(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// One row of the table: the words are matched against the lowercased name, so they must be
// lowercase themselves, and make receives that same name.
struct Kind {
    std::initializer_list<const char*> words;
    std::vector<float> (*make)(const std::string& name);
    bool seamless;  // a loop that joins end to start as made: no fade at its ends
};

// The first kind whose words the name contains; the order settles names with two.
const Kind kKinds[] = {
    {{"music", "theme", "song", "bgm"},
     [](const std::string& n) { return Music(Has(n, {"menu", "main"})); }, true},
    {{"click", "tap", "button"}, [](const std::string&) { return Click(); }, false},
    {{"explo", "blast", "boom", "crash"}, [](const std::string&) { return Explosion(); }, false},
    {{"missile", "rocket"}, [](const std::string&) { return Whoosh(); }, false},
    {{"roar", "dragon", "growl"}, [](const std::string&) { return Roar(); }, false},
    {{"gun", "shot", "bullet", "fire"}, [](const std::string&) { return Gunshot(); }, false},
    {{"rotor", "heli"}, [](const std::string&) { return Rotor(); }, true},
    {{"engine", "car", "bus", "tank", "hum", "drive"}, [](const std::string&) { return Hum(); },
     true},
    {{"step", "walk", "foot"}, [](const std::string&) { return Footstep(); }, false},
    {{"wing", "flap"}, [](const std::string&) { return WingBeat(); }, false},
    {{"type", "typing", "text", "blip"},
     [](const std::string&) { return Blip(1400.f, 0.04f, 0.3f); }, false},
};

}  // namespace

SampleBuffer SynthesizeClip(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Row order decides: "TankExplosion" holds both "explo" and "tank", and the explosion row
    // comes first.
    for (const Kind& kind : kKinds)
        if (Has(lower, kind.words)) {
            std::vector<float> s = kind.make(lower);
            // The fade comes before the scaling, so the peak is measured on the samples that will
            // be heard.
            if (!kind.seamless) Edges(s);
            // Music is recognised by being the first row of kKinds, so it must stay there to get
            // its lower peak.
            Normalise(s, kind.make == kKinds[0].make ? 0.45f : 0.7f);
            return std::make_shared<const std::vector<float>>(std::move(s));
        }
    // No word matched.
    std::vector<float> s = Blip(660.f, 0.15f, 0.35f);
    Edges(s);
    Normalise(s, 0.5f);
    return std::make_shared<const std::vector<float>>(std::move(s));
}

}  // namespace rf
