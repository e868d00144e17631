#pragma once
// One argument of an IMAP command, in one of the ways it can go on the wire.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

class IMAPArg {
public:
    // Sent exactly as given: keywords, UID sets, parenthesised lists, search keys. Never outside
    // text; the engine refuses a raw argument holding CR, LF or NUL.
    struct Raw {
        std::string text;
        friend bool operator==(const Raw&, const Raw&) = default;
    };
    // A quoted string, or a literal when the text can't be quoted (8-bit bytes, CR, LF, NUL).
    // Every text that can come from outside (mailbox names, search terms, user names) goes so.
    struct AString {
        std::string text;
        friend bool operator==(const AString&, const AString&) = default;
    };
    // Always a literal.
    struct Literal {
        std::string bytes;
        friend bool operator==(const Literal&, const Literal&) = default;
    };

    // A parenthesised list: "(", the items separated by single spaces, ")". Lets outside texts
    // inside a list (Gmail labels) still go as quoted strings or literals.
    struct List {
        std::vector<IMAPArg> items;
        friend bool operator==(const List&, const List&) = default;
    };

    using Case = std::variant<Raw, AString, Literal, List>;

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, IMAPArg> && std::is_constructible_v<Case, T &&>)
    IMAPArg(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit like an enum case

    static IMAPArg raw(std::string text) { return Raw{std::move(text)}; }
    static IMAPArg astring(std::string text) { return AString{std::move(text)}; }
    static IMAPArg literal(std::string bytes) { return Literal{std::move(bytes)}; }
    static IMAPArg list(std::vector<IMAPArg> items) { return List{std::move(items)}; }

    const Case& value() const { return value_; }
    Case& value() { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    friend bool operator==(const IMAPArg&, const IMAPArg&) = default;

private:
    Case value_;
};

}  // namespace corvane
