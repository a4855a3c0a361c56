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

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: robotforms store list\n"
    "       robotforms store get KEY\n"
    "       robotforms store set KEY VALUE [int|float|text]\n"
    "       robotforms store delete KEY\n";

using ValueType = KeyValueStore::ValueType;

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<ValueType> ParseTypeName(std::string_view name) {
    for (ValueType type : {ValueType::Int, ValueType::Float, ValueType::Text}) {
        if (name == KeyValueStore::TypeName(type)) return type;
    }
    return std::nullopt;
}

// "inf" and "nan" stay text unless the float type is asked for by name.
ValueType InferType(std::string_view value) {
    if (ParseInt(value)) return ValueType::Int;
    if (std::optional<float> f = ParseFloat(value); f && std::isfinite(*f)) return ValueType::Float;
    return ValueType::Text;
}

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
            default:
                escaped += c;
        }
    }
    return escaped;
}

int Usage(std::ostream& err, std::string_view problem) {
    err << "robotforms store: " << problem << "\n" << kUsage;
    return kExitUsage;
}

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

int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& saveDir,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err, "missing command");
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return kExitOk;
    }

    std::optional<ValueType> setType;
    if (command == "list") {
        if (args.size() != 1) return Usage(err, "list takes no arguments");
    } else if (command == "get" || command == "delete") {
        if (args.size() != 2) return Usage(err, command + " takes one KEY");
    } else if (command == "set") {
        if (args.size() != 3 && args.size() != 4)
            return Usage(err, "set takes KEY VALUE and an optional type");
        const std::string& value = args[2];
        if (args.size() == 3) {
            setType = InferType(value);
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
        }
    } else {
        return Usage(err, "unknown command '" + command + "'");
    }

    const std::filesystem::path file = saveDir / KeyValueStore::kSaveFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // Reading or deleting never creates a save: a missing one is an empty one.
    std::unique_ptr<KeyValueStore> store =
        exists || setType ? KeyValueStore::OpenFile(file) : KeyValueStore::OpenInMemory();
    if ((exists || setType) && !store->IsPersistent()) {
        err << "robotforms store: cannot open the save " << file.string() << "\n";
        return kExitFailure;
    }

    if (command == "list") {
        for (const KeyValueStore::Entry& entry : store->List()) {
            out << EscapeForList(entry.key) << '\t' << KeyValueStore::TypeName(entry.type) << '\t'
                << EscapeForList(entry.value) << '\n';
        }
        return kExitOk;
    }
    const std::string& key = args[1];
    if (command == "set") return Set(*store, key, args[2], *setType, err);
    if (!store->HasKey(key)) {
        err << "robotforms store: no key '" << key << "' in " << file.string() << "\n";
        return kExitFailure;
    }
    if (command == "delete") {
        if (store->DeleteKey(key)) return kExitOk;
        err << "robotforms store: could not delete key '" << key << "' in " << file.string()
            << "\n";
        return kExitFailure;
    }
    const std::optional<KeyValueStore::Entry> entry = store->GetEntry(key);
    if (!entry) {
        err << "robotforms store: key '" << key << "' in " << file.string() << " cannot be read\n";
        return kExitFailure;
    }
    out << entry->value << '\n';
    return kExitOk;
}

}  // namespace rf
