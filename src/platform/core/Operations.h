#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace rf {

class Component;
template <typename T>
class OpTableBuilder;

// The argument of an operation called by name: from a button wired in a scene,
// an animation event, or a message such as "ApplyDamage" with an amount.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

// The identity of a member function, comparable without calling it.
class MemberId {
public:
    template <typename M>
        requires std::is_member_function_pointer_v<M>
    static MemberId Of(M member) {
        static_assert(sizeof(M) <= sizeof(Bytes), "member pointer too large for a MemberId");
        MemberId id;
        std::memcpy(id.bytes_.data(), &member, sizeof(M));
        id.type_ = &typeid(M);
        return id;
    }
    friend bool operator==(const MemberId& a, const MemberId& b) {
        return a.type_ == b.type_ && a.bytes_ == b.bytes_;
    }

private:
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
    Bytes bytes_{};
    const std::type_info* type_ = nullptr;
};

// Names an operation for delayed calls: the name its class's table gives it, so that a
// call asked for by member and one asked for by name are the same operation. A member
// that no table names is known by the member alone.
class OpKey {
public:
    static OpKey Named(std::string_view name) {
        OpKey key;
        key.name_ = name;
        return key;
    }
    static OpKey Unnamed(const MemberId& member) {
        OpKey key;
        key.member_ = member;
        return key;
    }
    friend bool operator==(const OpKey& a, const OpKey& b) {
        return a.name_ == b.name_ && a.member_ == b.member_;
    }

private:
    std::string name_;
    MemberId member_;
};

// The operations a component class offers to be called by name. A class builds its
// table once (a function-local static) and returns it from Component::Operations().
class OpTable {
public:
    using Call = std::function<void(Component&, const OpArg&)>;

    template <typename T>
    static OpTableBuilder<T> For();

    const Call* Find(std::string_view name) const {
        for (const auto& entry : entries_)
            if (entry.name == name) return &entry.call;
        return nullptr;
    }
    // The name the table gives a member function, or null when it names none.
    const std::string* NameOf(const MemberId& member) const {
        for (const auto& entry : entries_)
            if (entry.member == member) return &entry.name;
        return nullptr;
    }
    // The key of a delayed call by member: its name when the table has one.
    static OpKey KeyOf(const OpTable* table, const MemberId& member) {
        const std::string* name = table ? table->NameOf(member) : nullptr;
        return name ? OpKey::Named(*name) : OpKey::Unnamed(member);
    }

    // Loose conversion between the argument kinds, as data-driven calls need:
    // an int event parameter reaches a float operation, and so on.
    template <typename P>
    static std::decay_t<P> Convert(const OpArg& arg) {
        using V = std::decay_t<P>;
        if constexpr (std::is_same_v<V, std::string>) {
            if (auto s = std::get_if<std::string>(&arg)) return *s;
            return {};
        } else {
            if (auto i = std::get_if<int>(&arg)) return static_cast<V>(*i);
            if (auto f = std::get_if<float>(&arg)) return static_cast<V>(*f);
            if (auto b = std::get_if<bool>(&arg)) return static_cast<V>(*b);
            return V{};
        }
    }

private:
    template <typename T>
    friend class OpTableBuilder;
    struct Entry {
        std::string name;
        Call call;
        MemberId member;
    };
    std::vector<Entry> entries_;
};

template <typename T>
class OpTableBuilder {
public:
    template <typename R, typename... Params>
    OpTableBuilder& Add(std::string name, R (T::*op)(Params...)) {
        static_assert(sizeof...(Params) <= 1, "operations take at most one argument");
        table_.entries_.push_back({std::move(name), [op](Component& c, const OpArg& arg) {
                                       T& self = static_cast<T&>(c);
                                       if constexpr (sizeof...(Params) == 0) {
                                           (void)arg;
                                           (self.*op)();
                                       } else {
                                           (self.*op)(OpTable::Convert<Params...>(arg));
                                       }
                                   },
                                   MemberId::Of(op)});
        return *this;
    }
    operator OpTable() const { return table_; }

private:
    OpTable table_;
};

template <typename T>
OpTableBuilder<T> OpTable::For() {
    return {};
}

}  // namespace rf
