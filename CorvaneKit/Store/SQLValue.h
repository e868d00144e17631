#pragma once
// One parameter value of an SQL statement: a 64-bit integer, a real, a text or NULL.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace corvane {

class SQLValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    // NULL.
    SQLValue() = default;
    SQLValue(std::nullptr_t) {}  // NOLINT: reads as NULL at the call site
    // Every integer type binds as a 64-bit integer; unsigned 64-bit values above INT64_MAX are
    // not expected here (UIDs and counts are 32-bit).
    template <std::integral T>
    requires(!std::same_as<T, bool>) SQLValue(T value)  // NOLINT: implicit like a literal
        : storage_(static_cast<std::int64_t>(value)) {}
    SQLValue(bool value) : storage_(static_cast<std::int64_t>(value ? 1 : 0)) {}  // NOLINT
    SQLValue(double value) : storage_(value) {}                                   // NOLINT
    SQLValue(std::string value) : storage_(std::move(value)) {}                   // NOLINT
    SQLValue(std::string_view value) : storage_(std::string(value)) {}            // NOLINT
    SQLValue(const char* value) : storage_(std::string(value)) {}                 // NOLINT
    // The text, or NULL when absent.
    SQLValue(const std::optional<std::string>& value) {  // NOLINT
        if (value) storage_ = *value;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    const Storage& storage() const { return storage_; }

    friend bool operator==(const SQLValue&, const SQLValue&) = default;

private:
    Storage storage_;
};

}  // namespace corvane
