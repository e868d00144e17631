#pragma once
// The five steps of permission an AI app can be granted, from least to most powerful. The case
// order is the permission order and the order of the switches in the approval panel; the stored
// form (access file, activity entries) is the case name.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class MCPScope {
public:
    enum Value : std::uint8_t { readMetadata, readBodies, draft, organize, send };

    constexpr MCPScope(Value value) : value_(value) {}   // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // The stored name: "readMetadata", "readBodies", "draft", "organize", "send".
    std::string_view rawValue() const;
    // Exactly one of the five stored names; nullopt otherwise.
    static std::optional<MCPScope> fromRawValue(std::string_view text);
    static std::span<const MCPScope> allCases();

    // The scope a tool needs (names compared exactly), or nullopt for a tool we don't know.
    static std::optional<MCPScope> forTool(std::string_view toolName);

    // The scopes switched on in the approval panel at first, and given to apps approved by name:
    // readMetadata only.
    static const std::set<MCPScope>& defaultScopes();
    static const std::set<MCPScope>& defaultGrant() { return defaultScopes(); }

    // The switch's label and its explanation.
    std::string_view title() const;
    std::string_view detail() const;

    friend constexpr bool operator==(MCPScope a, MCPScope b) { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(MCPScope a, MCPScope b) { return a.value_ <=> b.value_; }

private:
    Value value_;
};

inline constexpr JsonEnumName<MCPScope> kMCPScopeNames[] = {{MCPScope::readMetadata, "readMetadata"},
                                                            {MCPScope::readBodies, "readBodies"},
                                                            {MCPScope::draft, "draft"},
                                                            {MCPScope::organize, "organize"},
                                                            {MCPScope::send, "send"}};
template <>
struct JsonCodec<MCPScope> : JsonEnumCodec<MCPScope, kMCPScopeNames> {};

// A set of scopes: an array of the stored names, in no particular order.
template <>
struct JsonCodec<std::set<MCPScope>> {
    static void write(const JsonWriter& out, const std::set<MCPScope>& scopes);
    static JsonResult<std::set<MCPScope>> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPScope> {
    std::size_t operator()(corvane::MCPScope scope) const noexcept {
        return std::hash<int>{}(static_cast<int>(scope.operator corvane::MCPScope::Value()));
    }
};
