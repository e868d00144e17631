#pragma once
// One value read from an IMAP response: an atom, a string (quoted or literal), a parenthesised
// list or NIL. Numbers and flags are atoms; the readers that expect them convert them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

class IMAPValue {
public:
    // An atom other than NIL, decoded as UTF-8 with ill-formed bytes replaced, case kept.
    struct Atom {
        std::string text;
        friend bool operator==(const Atom&, const Atom&) = default;
    };
    // A quoted string (escapes removed) or a literal: raw bytes.
    struct String {
        std::string bytes;
        friend bool operator==(const String&, const String&) = default;
    };
    struct List {
        std::vector<IMAPValue> items;
        friend bool operator==(const List&, const List&) = default;
    };
    // The atom NIL in any letter case.
    struct Nil {
        friend bool operator==(const Nil&, const Nil&) = default;
    };

    using Case = std::variant<Atom, String, List, Nil>;

    IMAPValue() : value_(Nil{}) {}
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, IMAPValue> && std::is_constructible_v<Case, T &&>)
    IMAPValue(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit like an enum case

    static IMAPValue atom(std::string text) { return Atom{std::move(text)}; }
    static IMAPValue string(std::string bytes) { return String{std::move(bytes)}; }
    static IMAPValue list(std::vector<IMAPValue> items) { return List{std::move(items)}; }
    static IMAPValue nil() { return Nil{}; }

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }
    template <class T> T* as() { return std::get_if<T>(&value_); }

    bool isNil() const { return is<Nil>(); }
    // The items of a list; nullptr for the other cases.
    const std::vector<IMAPValue>* listItems() const;

    // An atom's text, or a string's bytes by the text rule; nothing for NIL and lists.
    std::optional<std::string> stringValue() const;
    // stringValue() without a copy where the bytes are already the text; scratch holds the text
    // otherwise. The view lives as long as the value and scratch.
    std::optional<std::string_view> textView(std::string& scratch) const;
    // A string's bytes, or the UTF-8 bytes of an atom's text; nothing for NIL and lists.
    std::optional<std::string> bytes() const;
    // An atom's text as a signed 64-bit decimal number; nothing for anything else.
    std::optional<std::int64_t> intValue() const;
    // For reading and logs: atoms as is, strings in double quotes (not escaped), lists in
    // parentheses, "NIL".
    std::string description() const;

    // The text rule for IMAP string bytes: UTF-8 when valid, else Windows-1252 byte by byte.
    static std::string decodeText(std::string_view bytes);
    // An optional "+" or "-" and decimal digits only, within the signed 64-bit range.
    static std::optional<std::int64_t> readInt64(std::string_view text);
    // An optional "+" and decimal digits only, at most 4294967295.
    static std::optional<std::uint32_t> readUInt32(std::string_view text);
    // Keywords and item names are compared upper-cased (root locale; plain ASCII skips ICU).
    static std::string uppercased(std::string_view text);

    friend bool operator==(const IMAPValue&, const IMAPValue&) = default;

private:
    Case value_;
};

}  // namespace corvane
