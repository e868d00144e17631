#pragma once
// The JSON value of the MCP server side: JSON-RPC lines are read into it and built from it, tool
// schemas and results are made of it. A plain value with seven cases; `int` and `double` stay
// apart (1 and 1.0 are different values).
//
// Reading is our own strict RFC 8259 reader: whole numbers without fraction or exponent within
// the signed 64-bit range read as `int`, every other number as `double`; any top-level value is
// accepted; a repeated object key keeps its last value; nesting deeper than maxDepth fails, so
// outside input cannot exhaust the stack. Both text forms sort object keys and never escape "/".
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

class MCPJSON {
public:
    using Array = std::vector<MCPJSON>;
    // Keys sorted byte by byte; that order is the order of every text form.
    using Object = std::map<std::string, MCPJSON, std::less<>>;

    // The cases in the order of their ordinals (used by the hash).
    enum class Kind : std::uint8_t { null, boolean, integer, number, string, array, object };

    // Arrays and objects nested deeper than this do not read.
    static constexpr std::size_t maxDepth = 512;

    MCPJSON() = default;  // null
    MCPJSON(std::nullptr_t) {}
    MCPJSON(bool value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) MCPJSON(T value) : value_(toValue(value)) {}
    MCPJSON(double value) : value_(value) {}
    MCPJSON(const char* text) : value_(std::string(text)) {}
    MCPJSON(std::string text) : value_(std::move(text)) {}
    MCPJSON(std::string_view text) : value_(std::string(text)) {}
    MCPJSON(Array elements) : value_(std::move(elements)) {}
    MCPJSON(Object members) : value_(std::move(members)) {}

    // Literal forms: array({1, "a", true}) and object({{"key", value}, ...}); in an object a later
    // pair with a key already seen replaces the earlier value.
    static MCPJSON array(std::initializer_list<MCPJSON> elements);
    static MCPJSON object(std::initializer_list<std::pair<std::string_view, MCPJSON>> members);
    static MCPJSON emptyObject() { return MCPJSON(Object{}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::null; }

    // The payload of one case; nullptr when the value is of another case.
    const bool* ifBool() const { return std::get_if<bool>(&value_); }
    const std::int64_t* ifInt() const { return std::get_if<std::int64_t>(&value_); }
    const double* ifDouble() const { return std::get_if<double>(&value_); }
    const std::string* ifString() const { return std::get_if<std::string>(&value_); }
    const Array* ifArray() const { return std::get_if<Array>(&value_); }
    const Object* ifObject() const { return std::get_if<Object>(&value_); }

    // --- Tolerant accessors: nothing when the value is of another shape ---
    // The member under `key` of an object.
    const MCPJSON* operator[](std::string_view key) const;
    std::optional<std::string> stringValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Object> objectValue() const;
    // An int; a decimal text ("+7", "-3"; no spaces); a whole double below 1e15 in magnitude.
    std::optional<std::int64_t> intValue() const;
    // A bool, or exactly the text "true" or "false".
    std::optional<bool> boolValue() const;
    // The strings of an array (other elements skipped), or a single string as a list of one.
    std::optional<std::vector<std::string>> stringArrayValue() const;

    // --- Text ---
    // One JSON document in UTF-8 (any top-level value, white space around it allowed); nothing
    // on any error, including nesting deeper than maxDepth.
    static std::optional<MCPJSON> parse(std::string_view text);
    static std::optional<MCPJSON> parse(std::span<const std::uint8_t> data);
    // The value of the member `key` of a top-level object exactly as the document writes it (the
    // last one when the key repeats, as reading keeps); nothing when the document doesn't read or
    // lacks the member. A number read as a double may have had more digits than a double keeps.
    static std::optional<std::string> memberText(std::string_view document, std::string_view key);
    // One line, no insignificant white space; "null" for the whole value when a double is not
    // finite or a text (a key included) is not well-formed UTF-8.
    std::string compactJSON() const;
    // Indented by two spaces, one member or element per line; "null" as above.
    std::string prettyJSON() const;

    // Same case and equal payloads; doubles compare numerically (0.0 == -0.0, NaN equals nothing).
    friend bool operator==(const MCPJSON&, const MCPJSON&) = default;

    std::size_t hash() const;

private:
    using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object>;

    template <std::integral T>
    static Value toValue(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            // Beyond the signed range a count is kept as a number, not wrapped.
            if (value > static_cast<T>(INT64_MAX)) return static_cast<double>(value);
        }
        return static_cast<std::int64_t>(value);
    }

    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPJSON> {
    std::size_t operator()(const corvane::MCPJSON& value) const noexcept { return value.hash(); }
};
