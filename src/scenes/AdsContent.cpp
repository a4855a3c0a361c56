/*
 * Turns a JSON text into the advertising settings, starting from a full set of built-in values and
 * replacing only what the text gives correctly. Load picks the file and hands its bytes to Parse,
 * which fills in the defaults, parses without exceptions and lets a Reader walk the sections. The
 * Reader writes straight into the settings being built and adds each problem to their error list
 * as well as to the log. A problem in one section does not stop the reading of the others, so the
 * caller gets usable settings back in any case.
 */
#include "scenes/AdsContent.h"

#include "platform/log/Log.h"
#include "scenes/LevelContent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace rf {
namespace {

using json = nlohmann::json;

// A waterfall of ad units is a handful long; a list of thousands is a broken file,
// and reading it whole would only slow the start.
constexpr std::size_t kMaxListLength = 64;

// Checks and copies values from the JSON tree into the settings it was given. The field readers
// share one rule: a missing key is silent and a bad value is reported, and both leave the target
// as it was, so the target must already hold its default. It keeps a reference to the settings,
// which therefore have to outlive it.
class Reader {
public:
    Reader(std::string file, AdsContent& out) : file_(std::move(file)), out_(out) {}

    void Error(const std::string& where, const std::string& what) {
        // An empty `where` stands for the whole file, giving "ads.json: is not one JSON object";
        // otherwise the place comes between, as in "ads.json: nexad.banners: ...".
        std::string line = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
        // The line goes in as an argument and not as the format, since it can quote field names
        // from the file that contain braces. It is moved from just below, so logging comes first.
        Log::Warning("{}", line);
        out_.errors.push_back(std::move(line));
    }

    // Reports misspelled keys, which the field readers would take for missing ones and pass over
    // in silence. It changes no value.
    void Known(const json& obj, const std::string& where, std::set<std::string> known) {
        for (const auto& [key, value] : obj.items())
            if (!known.contains(key)) Error(where, "unknown field \"" + key + "\" is ignored");
    }

    // Gives null both for a missing section and for one of the wrong type, so callers just skip
    // it. The pointer leads into the parsed tree and is valid only as long as the root that Parse
    // holds.
    const json* Object(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_object()) {
            Error(where, std::string("\"") + key + "\" must be an object; using the built-in values");
            return nullptr;
        }
        return &*it;
    }

    void Flag(const json& obj, const char* key, const std::string& where, bool& value) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Strict about type: 1 and "true" are refused, not converted.
        if (!it->is_boolean()) return Error(where, std::string("\"") + key + "\" must be true or false");
        value = it->get<bool>();
    }

    void Number(const json& obj, const char* key, const std::string& where, double lo, double hi,
                double& value) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Both bounds are allowed values. The type test has to come first, because get on a text
        // would throw. A fillRate of 1.5 is reported and the old rate stays.
        if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi)
            return Error(where, std::string("\"") + key + "\" must be a number from " + Fmt(lo) +
                                    " to " + Fmt(hi));
        value = it->get<double>();
    }

    void Text(const json& obj, const char* key, const std::string& where, std::string& value) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // The blank test only decides whether the text is accepted; spaces around a good text are
        // kept.
        if (!it->is_string() || Blank(it->get_ref<const std::string&>()))
            return Error(where, std::string("\"") + key + "\" must be a text that is not blank");
        value = it->get<std::string>();
    }

    void Moment(const json& obj, const char* key, const std::string& where, InitializeAdSOn& value) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Compared as the 64-bit number JSON holds: cut to an int, 4294967298 would read as 2.
        const bool inRange = (it->is_number_unsigned() && it->get<std::uint64_t>() <= 3) ||
                             (it->is_number_integer() && !it->is_number_unsigned() &&
                              it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 3);
        if (!inRange)
            return Error(where, std::string("\"") + key +
                                    "\" must be 0 (on demand), 1 (wake), 2 (start) or 3 (enable)");
        value = static_cast<InitializeAdSOn>(it->get<int>());
    }

    void Placement(const json& obj, const char* key, bool banner, AdPlacementEntry& out) {
        const std::string where = std::string("nexad.") + key;
        const json* p = Object(obj, key, "nexad");
        if (!p) return;
        Known(*p, where, {"initDelay", "ids"});
        // Number works on doubles, so the float goes through a temporary. When the key is missing
        // or bad, the old delay comes back unchanged, as float to double and back is exact.
        double delay = out.initDelay;
        Number(*p, "initDelay", where, 0.0, 60.0, delay);
        out.initDelay = static_cast<float>(delay);
        auto ids = p->find("ids");
        if (ids == p->end()) return;
        if (!ids->is_array()) return Error(where, "\"ids\" must be a list of ad units");
        // A list in the file replaces the built-in units and does not add to them. Clearing only
        // after the type check keeps those units when "ids" is not a list; an empty list leaves
        // the placement with no units.
        out.ids.clear();
        if (ids->size() > kMaxListLength)
            Error(where, "\"ids\" holds " + std::to_string(ids->size()) + " units; only the first " +
                             std::to_string(kMaxListLength) + " are read");
        // The limit counts entries, not accepted units: if 3 of the first 64 are left out, 61
        // remain, and the index in a message still matches the place in the file.
        for (size_t i = 0; i < ids->size() && i < kMaxListLength; ++i) {
            const json& e = (*ids)[i];
            const std::string at = where + ".ids[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                Error(at, "must be an object with \"id\"; the unit is left out");
                continue;
            }
            Known(e, at, banner ? std::set<std::string>{"id", "price", "position"}
                                : std::set<std::string>{"id", "price"});
            AdUnitEntry unit;
            auto id = e.find("id");
            // An id is the one thing a unit cannot do without. A bad price or position is reported
            // too, but the unit stays with a default.
            if (id == e.end() || !id->is_string() || Blank(id->get_ref<const std::string&>())) {
                Error(at, "\"id\" must be a text that is not blank; the unit is left out");
                continue;
            }
            unit.id = id->get<std::string>();
            if (auto price = e.find("price"); price != e.end()) {
                static const std::pair<const char*, AdsPriceType> names[] = {
                    {"None", AdsPriceType::None},
                    {"High", AdsPriceType::High},
                    {"Medium", AdsPriceType::Medium},
                    {"AllPrices", AdsPriceType::AllPrices}};
                // Names must match exactly: "high" is not "High", so it is reported and the unit
                // keeps the price None.
                bool found = false;
                for (const auto& [name, type] : names)
                    if (price->is_string() && price->get_ref<const std::string&>() == name) {
                        unit.price = type;
                        found = true;
                    }
                if (!found) Error(at, "\"price\" must be None, High, Medium or AllPrices");
            }
            if (banner) {
                // A banner without a usable position gets 1, while units of the other placements
                // keep the 0 of AdUnitEntry.
                double position = 1;
                Number(e, "position", at, -1, 6, position);
                // Cutting off the fraction shows whether there was one: 2.5 becomes 2, differs,
                // and falls back to 1. Number has already held the value to -1 to 6, so the cast
                // cannot overflow.
                if (position != static_cast<int>(position)) {
                    Error(at, "\"position\" must be a whole number from -1 to 6");
                    position = 1;
                }
                unit.position = static_cast<int>(position);
            }
            out.ids.push_back(std::move(unit));
        }
    }

    void Network(const json& obj, const char* key, bool second, SimulatedNetworkSettings& out) {
        const std::string where = std::string("simulation.") + key;
        const json* n = Object(obj, key, "simulation");
        if (!n) return;
        Known(*n, where, second ? std::set<std::string>{"fillRate", "latencySeconds", "failingIds",
                                                        "supported", "showSeconds"}
                                : std::set<std::string>{"fillRate", "latencySeconds", "failingIds",
                                                        "showSeconds"});
        Number(*n, "fillRate", where, 0.0, 1.0, out.fillRate);
        Number(*n, "latencySeconds", where, 0.0, 600.0, out.latencySeconds);
        Number(*n, "showSeconds", where, 0.5, 600.0, out.showSeconds);
        // Only the second network has this switch; under the first one Known reports it as an
        // unknown field.
        if (second) Flag(*n, "supported", where, out.supported);
        if (auto f = n->find("failingIds"); f != n->end()) {
            if (!f->is_array()) return Error(where, "\"failingIds\" must be a list of texts");
            // As with the ad units, the file's list takes the place of the old one, and only once
            // it is known to be a list.
            out.failingIds.clear();
            if (f->size() > kMaxListLength)
                Error(where, "\"failingIds\" holds " + std::to_string(f->size()) +
                                 " ids; only the first " + std::to_string(kMaxListLength) +
                                 " are read");
            for (const json& id : *f) {
                if (out.failingIds.size() >= kMaxListLength) break;
                if (id.is_string())
                    out.failingIds.push_back(id.get<std::string>());
                else
                    Error(where, "\"failingIds\" must hold texts only");
            }
        }
    }

    // Expects an object as root, which Parse checks beforehand. Each level calls Known before its
    // fields are read, so a new field has to be added both to that set and to the reading calls.
    void Read(const json& root) {
        Known(root, "", {"mediator", "nexad", "polyad", "simulation"});
        if (const json* m = Object(root, "mediator", "")) {
            Known(*m, "mediator", {"nexadInitOn", "polyadInitOn", "dontDestroyOnload",
                                   "AcceptGDPR_CCPA_Polyad", "useToastTestMode", "handlerToastTestMode"});
            Moment(*m, "nexadInitOn", "mediator", out_.nexadInitOn);
            Moment(*m, "polyadInitOn", "mediator", out_.polyadInitOn);
            Flag(*m, "dontDestroyOnload", "mediator", out_.dontDestroyOnload);
            Flag(*m, "AcceptGDPR_CCPA_Polyad", "mediator", out_.AcceptGDPR_CCPA_Polyad);
            Flag(*m, "useToastTestMode", "mediator", out_.useToastTestMode);
            Flag(*m, "handlerToastTestMode", "mediator", out_.handlerToastTestMode);
        }
        if (const json* n = Object(root, "nexad", "")) {
            Known(*n, "nexad", {"banners", "interstitials", "rewarded", "native"});
            Placement(*n, "banners", true, out_.banners);
            Placement(*n, "interstitials", false, out_.interstitials);
            Placement(*n, "rewarded", false, out_.rewarded);
            Text(*n, "native", "nexad", out_.nativeId);
        }
        if (const json* p = Object(root, "polyad", "")) {
            Known(*p, "polyad", {"gameId", "interstitialId", "rewardedId", "testMode"});
            Text(*p, "gameId", "polyad", out_.polyadGameId);
            Text(*p, "interstitialId", "polyad", out_.polyadInterstitialId);
            Text(*p, "rewardedId", "polyad", out_.polyadRewardedId);
            Flag(*p, "testMode", "polyad", out_.polyadTestMode);
        }
        if (const json* s = Object(root, "simulation", "")) {
            Known(*s, "simulation", {"nexad", "polyad"});
            Network(*s, "nexad", false, out_.nexadNetwork);
            Network(*s, "polyad", true, out_.polyadNetwork);
        }
    }

private:
    static bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
    // A stream prints 60 as "60" and 0.5 as "0.5", where std::to_string would add trailing zeros
    // to the messages.
    static std::string Fmt(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }

    std::string file_;
    AdsContent& out_;
};

// For "banner" the ids are "nexad-placeholder/banner-high", "-medium" and "-all", in that order.
// The delay stays at the struct's own default.
AdPlacementEntry Placeholders(const char* kind) {
    AdPlacementEntry p;
    const std::pair<const char*, AdsPriceType> tiers[] = {
        {"high", AdsPriceType::High}, {"medium", AdsPriceType::Medium}, {"all", AdsPriceType::AllPrices}};
    for (const auto& [tier, price] : tiers)
        p.ids.push_back({std::string("nexad-placeholder/") + kind + "-" + tier, price, 0});
    return p;
}

}  // namespace

AdsContent AdsContent::Defaults() {
    AdsContent c;
    c.banners = Placeholders("banner");
    c.interstitials = Placeholders("interstitial");
    c.rewarded = Placeholders("rewarded");
    c.nativeId = "nexad-placeholder/native";
    c.polyadGameId = "polyad-placeholder-game";
    c.polyadInterstitialId = "Interstitial_Placeholder";
    c.polyadRewardedId = "Rewarded_Placeholder";
    return c;
}

AdsContent AdsContent::Parse(std::string_view text, std::string_view fileName) {
    AdsContent content = Defaults();
    Reader reader{std::string(fileName), content};
    // With exceptions turned off, broken text gives a discarded value instead of a throw. Valid
    // JSON that is not an object, such as a list, is turned away by the second half of the test
    // below.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reader.Error("", "is not one JSON object; using the built-in advertising settings");
        return content;
    }
    reader.Read(root);
    return content;
}

AdsContent AdsContent::Load() {
    // A variable that is set but empty counts as unset, so the content folder is used.
    const char* own = std::getenv("ROBOTFORMS_ADS");
    const std::filesystem::path file =
        own && *own ? std::filesystem::path(own) : LevelContent::ContentDir() / kFileName;
    const std::string name = own && *own ? file.string() : "content/" + std::string(kFileName);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // An unreadable file still leaves an entry in `errors`, so callers can tell these defaults
        // from settings read without trouble.
        AdsContent content = Defaults();
        Reader(name, content).Error("", "cannot be read; using the built-in advertising settings");
        return content;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse reports as not being a JSON object.
    text << in.rdbuf();
    return Parse(text.str(), name);
}

}  // namespace rf
