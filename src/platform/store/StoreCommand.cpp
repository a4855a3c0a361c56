/*
 * Runs the `store` subcommands on the save file and turns each result into an exit code.
 * RunStoreCommand first checks the whole command line, including the value and type of a `set`, so
 * a usage error is reported before any file is opened. `set` and `repair` then open the save for
 * writing, while `list`, `get` and `delete` start from a reading store; `delete` reopens for
 * writing once the key is known to exist. Results go to `out` and problems to `err`.
 */
#include "platform/store/StoreCommand.h"

#include "platform/store/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace rf {
namespace {

// Code 2 means the command line was refused before the save was opened; 1 means the save or the
// key in it could not be used.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: robotforms store list [--save-dir DIR]\n"
    "       robotforms store get KEY [--save-dir DIR]\n"
    "       robotforms store set KEY VALUE [int|float|text] [--save-dir DIR]\n"
    "       robotforms store delete KEY [--save-dir DIR]\n"
    "       robotforms store repair [--save-dir DIR]\n";

using ValueType = KeyValueStore::ValueType;

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so `12x` and `1.5` are no ints; a number too large for int
    // gives an error code and is rejected as well.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// from_chars also accepts `inf` and `nan`, so callers that need a finite number must check for it.
// A value beyond float's range, such as `1e50`, yields nullopt.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<ValueType> ParseTypeName(std::string_view name) {
    // Compares with the names that `list` prints, so a type shown there can be typed back into
    // `set`.
    for (ValueType type : {ValueType::Int, ValueType::Float, ValueType::Text}) {
        if (name == KeyValueStore::TypeName(type)) return type;
    }
    return std::nullopt;
}

// "inf" and "nan" stay text unless the float type is asked for by name.
ValueType InferType(std::string_view value) {
    // Int is tried first because `7` would parse as a float too. So `7` becomes Int, `1.5` Float,
    // and `1e50`, which overflows float, Text.
    if (ParseInt(value)) return ValueType::Int;
    if (std::optional<float> f = ParseFloat(value); f && std::isfinite(*f)) return ValueType::Float;
    return ValueType::Text;
}

// Digits with an optional sign: what a player means as a whole number.
bool LooksWhole(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return !text.empty() &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Keeps each entry of `list` on one line with exactly two raw tabs. The backslash is escaped as
// well, so a tab in a value and a typed backslash followed by `t` stay distinguishable.
std::string EscapeForList(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default: {
                // Other control bytes would move the terminal's cursor or change its state.
                const auto byte = static_cast<unsigned char>(c);
                // The unsigned cast matters where char is signed: bytes from 0x80 up would be
                // negative and count as control bytes, breaking UTF-8 text, which passes unchanged
                // here.
                if (byte < 0x20 || byte == 0x7f) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    escaped += "\\x";
                    // High half first: byte 0x1b gives 1 and 11, printed as `1b`.
                    escaped += kHex[byte >> 4];
                    escaped += kHex[byte & 0xf];
                } else {
                    escaped += c;
                }
            }
        }
    }
    return escaped;
}

int Usage(std::ostream& err, std::string_view problem) {
    err << "robotforms store: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// A usage error about a value: said in one line, without the whole usage.
int Refuse(std::ostream& err, std::string_view problem) {
    err << "robotforms store: " << problem << "\n";
    return kExitUsage;
}

int Failure(std::ostream& err, std::string_view problem) {
    err << "robotforms store: " << problem << "\n";
    return kExitFailure;
}

// `value` must already parse as `type`, since the optionals are dereferenced unchecked.
// RunStoreCommand ensures this, through InferType or its own check of a named type.
int Set(KeyValueStore& store, const std::string& key, const std::string& value, ValueType type,
        std::ostream& err) {
    bool saved = false;
    switch (type) {
        case ValueType::Int:
            saved = store.SetInt(key, *ParseInt(value));
            break;
        case ValueType::Float:
            saved = store.SetFloat(key, *ParseFloat(value));
            break;
        case ValueType::Text:
            saved = store.SetString(key, value);
            break;
    }
    if (saved) return kExitOk;
    err << "robotforms store: could not save key '" << key << "' in " << store.FilePath().string()
        << "\n";
    return kExitFailure;
}

}  // namespace

// `args` starts with the command itself; the save folder comes separately in `saveDir`.
int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& saveDir,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err, "missing command");
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return kExitOk;
    }

    // Filled only for `set`, and always before the save is opened, so the later dereference is
    // valid.
    std::optional<ValueType> setType;
    if (command == "list" || command == "repair") {
        if (args.size() != 1) return Usage(err, command + " takes no arguments");
    } else if (command == "get" || command == "delete") {
        if (args.size() != 2) return Usage(err, command + " takes one KEY");
    } else if (command == "set") {
        if (args.size() != 3 && args.size() != 4)
            return Usage(err, "set takes KEY VALUE and an optional type");
        const std::string& value = args[2];
        if (args.size() == 3) {
            setType = InferType(value);
            // `3000000000` does not fit an int but parses as a float, which would silently round
            // many such numbers. It is refused so that the player picks the type.
            if (LooksWhole(value) && *setType != ValueType::Int) {
                return Refuse(err, "'" + value +
                                       "' is a whole number outside the store's 32-bit range; "
                                       "add 'float' or 'text' to store it as that");
            }
        } else {
            setType = ParseTypeName(args[3]);
            if (!setType) return Usage(err, "unknown type '" + args[3] + "' (int, float or text)");
            const bool fits = *setType == ValueType::Text ||
                              (*setType == ValueType::Int && ParseInt(value)) ||
                              (*setType == ValueType::Float && ParseFloat(value));
            if (!fits) {
                return Usage(err, "'" + value + "' is not a valid " +
                                      std::string(KeyValueStore::TypeName(*setType)));
            }
            // `inf` and `nan` pass the check above, as ParseFloat accepts them, and are stopped
            // here.
            if (*setType == ValueType::Float && !std::isfinite(*ParseFloat(value))) {
                return Refuse(err, "'" + value + "' is not a finite number; the game reads no "
                                                 "such float");
            }
        }
    } else {
        return Usage(err, "unknown command '" + command + "'");
    }
    // Where there is a second argument it is the key, as `list` and `repair` were held to one. An
    // empty value, by contrast, is allowed and inferred as text.
    if (args.size() > 1 && args[1].empty()) return Refuse(err, "a key cannot be empty");

    const std::filesystem::path file = saveDir / KeyValueStore::kSaveFileName;
    const std::string name = file.string();
    if (command == "set" || command == "repair") {
        // Writing opens the save as the game does: a damaged one is moved aside.
        std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenFile(file);
        // A store that is not persistent is treated as a failure, so that success is not reported
        // for a value that never reached the file.
        if (!store->IsPersistent()) return Failure(err, "cannot open the save " + name);
        if (command == "set") return Set(*store, args[1], args[2], *setType, err);
        out << "the save " << name << " is in order and holds " << store->List().size()
            << " entries\n";
        return kExitOk;
    }

    // Reading or deleting never creates a save, and never moves the player's file.
    KeyValueStore::ReadOpen read = KeyValueStore::OpenForReading(file);
    switch (read.status) {
        case KeyValueStore::ReadStatus::Damaged:
            return Failure(err, "damaged save " + name + " (" + read.reason +
                                    "); run the game or `robotforms store repair` to move it "
                                    "aside");
        case KeyValueStore::ReadStatus::Unavailable:
            return Failure(err, "cannot open the save " + name + " (" + read.reason + ")");
        // Empty continues like Ready, so `read.store` has to be set for both: it is used below
        // without a check.
        case KeyValueStore::ReadStatus::Empty:
        case KeyValueStore::ReadStatus::Ready:
            break;
    }
    std::unique_ptr<KeyValueStore> store = std::move(read.store);
    if (command == "list") {
        for (const KeyValueStore::Entry& entry : store->List()) {
            out << EscapeForList(entry.key) << '\t' << KeyValueStore::TypeName(entry.type) << '\t'
                << EscapeForList(entry.value) << '\n';
        }
        return kExitOk;
    }
    const std::string& key = args[1];
    // Asked of the reading store, so deleting a key that is not there ends here without opening
    // the save for writing.
    if (!store->HasKey(key)) return Failure(err, "no key '" + key + "' in " + name);
    if (command == "delete") {
        // The writing store is opened before the assignment releases the reading one, so both
        // exist for a moment.
        store = KeyValueStore::OpenFile(file);
        if (!store->IsPersistent()) return Failure(err, "cannot open the save " + name);
        if (store->DeleteKey(key)) return kExitOk;
        return Failure(err, "could not delete key '" + key + "' in " + name);
    }
    const std::optional<KeyValueStore::Entry> entry = store->GetEntry(key);
    // HasKey succeeded, yet the entry may still not be readable; this gets its own message, apart
    // from a missing key.
    if (!entry) return Failure(err, "key '" + key + "' in " + name + " cannot be read");
    // Printed raw, unlike in `list`: the value's own tabs and newlines come out as stored,
    // followed by one added newline.
    out << entry->value << '\n';
    return kExitOk;
}

}  // namespace rf
