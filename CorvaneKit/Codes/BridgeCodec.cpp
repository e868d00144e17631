#include "Codes/BridgeCodec.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Codes/BridgeProtocol.h"
#include "Support/Json.h"
#include "Support/Text.h"

namespace corvane::BridgeCodec {

namespace {

using Unexpected = std::unexpected<BridgeError>;

// Every key a message may carry, read with its JSON type checked. Null counts as absent.
struct Wire {
    std::string type;
    std::optional<std::string> app;
    std::optional<std::string> appVersion;
    std::optional<std::vector<std::string>> features;
    std::optional<std::string> state;
    std::optional<std::string> id;
    std::optional<std::string> code;
    std::optional<std::string> display;
    std::optional<std::string> sender;
    std::optional<std::string> account;
    std::optional<std::string> accountColor;
    std::optional<std::string> host;
    std::optional<std::int64_t> expiresAt;
    std::optional<bool> verified;
    std::optional<bool> newSender;
    std::optional<std::int64_t> clearAfter;
    std::optional<std::string> event;
};

// Reads `key` when present and not null; false when its value has the wrong JSON type.
template <class T>
bool readKey(const JsonReader& root, std::string_view key, std::optional<T>& out) {
    const auto member = root.member(key);
    if (!member || member->isNull()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        auto value = member->string();
        if (!value) return false;
        out = std::move(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        const auto value = member->boolean();
        if (!value) return false;
        out = *value;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        const auto value = member->integer();
        if (!value) return false;
        out = *value;
    } else {
        const auto count = member->arraySize();
        if (!count) return false;
        std::vector<std::string> items;
        items.reserve(*count);
        for (std::size_t i = 0; i < *count; ++i) {
            auto item = member->element(i).string();
            if (!item) return false;
            items.push_back(std::move(*item));
        }
        out = std::move(items);
    }
    return true;
}

std::optional<Wire> readWire(const JsonReader& root) {
    Wire wire;
    std::optional<std::string> type;
    const bool ok = readKey(root, "type", type) && type && readKey(root, "app", wire.app) &&
                    readKey(root, "appVersion", wire.appVersion) &&
                    readKey(root, "features", wire.features) && readKey(root, "state", wire.state) &&
                    readKey(root, "id", wire.id) && readKey(root, "code", wire.code) &&
                    readKey(root, "display", wire.display) && readKey(root, "sender", wire.sender) &&
                    readKey(root, "account", wire.account) &&
                    readKey(root, "accountColor", wire.accountColor) && readKey(root, "host", wire.host) &&
                    readKey(root, "expiresAt", wire.expiresAt) && readKey(root, "verified", wire.verified) &&
                    readKey(root, "newSender", wire.newSender) &&
                    readKey(root, "clearAfter", wire.clearAfter) && readKey(root, "event", wire.event);
    if (!ok) return std::nullopt;
    wire.type = std::move(*type);
    return wire;
}

template <class T>
std::expected<T, BridgeError> required(std::optional<T>& value, std::string_view key) {
    if (!value) return Unexpected(BridgeError::invalidField(std::string(key)));
    return std::move(*value);
}

// The message of one type from its wire record: required keys in order, free texts cleaned.
std::expected<BridgeMessage, BridgeError> messageFrom(Wire& wire) {
    if (wire.type == "hello") {
        BridgeHello hello;
        auto app = required(wire.app, "app");
        if (!app) return Unexpected(app.error());
        hello.app = std::move(*app);
        hello.appVersion = std::move(wire.appVersion);
        hello.features = std::move(wire.features).value_or(std::vector<std::string>{});
        if (wire.state) {
            hello.state = bridgeStateFromRawValue(*wire.state);
            if (!hello.state) return Unexpected(BridgeError::invalidField("state"));
        }
        return BridgeMessage{std::move(hello)};
    }
    if (wire.type == "code") {
        BridgeCode code;
        auto id = required(wire.id, "id");
        if (!id) return Unexpected(id.error());
        auto text = required(wire.code, "code");
        if (!text) return Unexpected(text.error());
        auto sender = required(wire.sender, "sender");
        if (!sender) return Unexpected(sender.error());
        const auto expiresAt = required(wire.expiresAt, "expiresAt");
        if (!expiresAt) return Unexpected(expiresAt.error());
        code.id = std::move(*id);
        code.display = wire.display.value_or(*text);
        code.code = std::move(*text);
        code.sender = clean(*sender);
        if (wire.account) code.account = clean(*wire.account);
        code.accountColor = std::move(wire.accountColor);
        code.expiresAt = *expiresAt;
        code.verified = wire.verified.value_or(false);
        code.newSender = wire.newSender.value_or(false);
        code.clearAfter = wire.clearAfter;
        return BridgeMessage{std::move(code)};
    }
    if (wire.type == "link") {
        BridgeLink link;
        auto id = required(wire.id, "id");
        if (!id) return Unexpected(id.error());
        auto sender = required(wire.sender, "sender");
        if (!sender) return Unexpected(sender.error());
        auto host = required(wire.host, "host");
        if (!host) return Unexpected(host.error());
        const auto expiresAt = required(wire.expiresAt, "expiresAt");
        if (!expiresAt) return Unexpected(expiresAt.error());
        link.id = std::move(*id);
        link.sender = clean(*sender);
        // ASCII lower-casing only: a host must stay ASCII, and full case mapping would turn some
        // non-ASCII letters (the Kelvin sign) into ASCII ones that then pass the host rule.
        link.host = text::asciiLowercased(*host);
        if (wire.account) link.account = clean(*wire.account);
        link.accountColor = std::move(wire.accountColor);
        link.verified = wire.verified.value_or(false);
        link.expiresAt = *expiresAt;
        return BridgeMessage{std::move(link)};
    }
    if (wire.type == "revoke") {
        auto id = required(wire.id, "id");
        if (!id) return Unexpected(id.error());
        return BridgeMessage{BridgeMessage::Revoke{std::move(*id)}};
    }
    if (wire.type == "event") {
        auto id = required(wire.id, "id");
        if (!id) return Unexpected(id.error());
        const auto event = wire.event ? bridgeEventFromRawValue(*wire.event) : std::nullopt;
        if (!event) return Unexpected(BridgeError::invalidField("event"));
        return BridgeMessage{BridgeMessage::Event{std::move(*id), *event}};
    }
    if (wire.type == "status") {
        const auto state = wire.state ? bridgeStateFromRawValue(*wire.state) : std::nullopt;
        if (!state) return Unexpected(BridgeError::invalidField("state"));
        return BridgeMessage{BridgeMessage::Status{*state}};
    }
    return Unexpected(BridgeError::unknownType(std::move(wire.type)));
}

constexpr bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Every character one ASCII byte accepted by `allowed`, and between min and max of them.
template <class Allowed>
bool asciiRule(std::string_view text, std::size_t min, std::size_t max, Allowed allowed) {
    if (text.size() < min || text.size() > max) return false;
    for (const char c : text)
        if (!allowed(c)) return false;
    return true;
}

bool isCardID(std::string_view id) {
    return asciiRule(id, 8, 64, [](char c) { return isHexDigit(c) || c == '-'; });
}

bool isColour(std::string_view colour) {
    return colour.size() == 7 && colour[0] == '#' && asciiRule(colour.substr(1), 6, 6, isHexDigit);
}

bool atMost(std::string_view value, std::size_t characters) {
    // Bytes bound characters from above: skip the count for short texts.
    return value.size() <= characters || text::characterCount(value) <= characters;
}

std::expected<void, BridgeError> fail(std::string_view key) {
    return Unexpected(BridgeError::invalidField(std::string(key)));
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

bool isBidiFormatting(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::expected<void, BridgeError> validate(const BridgeMessage& message) {
    return std::visit(
        Overloaded{
            [](const BridgeHello& hello) -> std::expected<void, BridgeError> {
                if (!atMost(hello.app, 120)) return fail("app");
                if (hello.features.size() > 16) return fail("features");
                return {};
            },
            [](const BridgeCode& code) -> std::expected<void, BridgeError> {
                if (!isCardID(code.id)) return fail("id");
                if (!asciiRule(code.code, 4, 12, isLetterOrDigit)) return fail("code");
                if (!asciiRule(code.display, 0, 16, [](char c) { return isLetterOrDigit(c) || c == ' '; }))
                    return fail("display");
                if (!atMost(code.sender, 120)) return fail("sender");
                if (code.account && !atMost(*code.account, 120)) return fail("account");
                if (code.accountColor && !isColour(*code.accountColor)) return fail("accountColor");
                if (code.clearAfter && (*code.clearAfter < 0 || *code.clearAfter > 3600))
                    return fail("clearAfter");
                return {};
            },
            [](const BridgeLink& link) -> std::expected<void, BridgeError> {
                if (!isCardID(link.id)) return fail("id");
                if (!atMost(link.sender, 120)) return fail("sender");
                if (link.account && !atMost(*link.account, 120)) return fail("account");
                if (link.accountColor && !isColour(*link.accountColor)) return fail("accountColor");
                if (!asciiRule(link.host, 1, 253,
                               [](char c) { return isLetterOrDigit(c) || c == '.' || c == '-'; }))
                    return fail("host");
                return {};
            },
            [](const BridgeMessage::Revoke& revoke) -> std::expected<void, BridgeError> {
                if (!isCardID(revoke.id)) return fail("id");
                return {};
            },
            [](const BridgeMessage::Event& event) -> std::expected<void, BridgeError> {
                if (!isCardID(event.id)) return fail("id");
                return {};
            },
            [](const BridgeMessage::Status&) -> std::expected<void, BridgeError> { return {}; },
        },
        message.value);
}

std::expected<std::string, BridgeError> encode(const BridgeMessage& message) {
    JsonDocument document;
    auto object = document.writer().object();
    object.set("v", std::int64_t{BridgeProtocol::version}).set("type", message.typeName());
    std::visit(Overloaded{
                   [&](const BridgeHello& hello) {
                       object.set("app", hello.app)
                           .set("appVersion", hello.appVersion)
                           .set("features", hello.features);
                       if (hello.state) object.set("state", rawValue(*hello.state));
                   },
                   [&](const BridgeCode& code) {
                       object.set("id", code.id)
                           .set("code", code.code)
                           .set("display", code.display)
                           .set("sender", code.sender)
                           .set("account", code.account)
                           .set("accountColor", code.accountColor)
                           .set("expiresAt", code.expiresAt)
                           .set("verified", code.verified)
                           .set("newSender", code.newSender)
                           .set("clearAfter", code.clearAfter);
                   },
                   [&](const BridgeLink& link) {
                       object.set("id", link.id)
                           .set("sender", link.sender)
                           .set("host", link.host)
                           .set("account", link.account)
                           .set("accountColor", link.accountColor)
                           .set("expiresAt", link.expiresAt)
                           .set("verified", link.verified);
                   },
                   [&](const BridgeMessage::Revoke& revoke) { object.set("id", revoke.id); },
                   [&](const BridgeMessage::Event& event) {
                       object.set("id", event.id).set("event", rawValue(event.event));
                   },
                   [&](const BridgeMessage::Status& status) { object.set("state", rawValue(status.state)); },
               },
               message.value);
    auto payload = document.text();
    // Only a writer failure lands here; ill-formed UTF-8 is written as U+FFFD.
    if (!payload) return Unexpected(BridgeError::invalidJSON());
    if (payload->size() > BridgeProtocol::maxFrameBytes)
        return Unexpected(BridgeError::frameTooLarge(static_cast<std::int64_t>(payload->size())));
    if (auto valid = validate(message); !valid) return Unexpected(valid.error());
    return std::move(*payload);
}

std::expected<BridgeMessage, BridgeError> decode(std::string_view payload) {
    if (payload.size() > BridgeProtocol::maxFrameBytes)
        return Unexpected(BridgeError::frameTooLarge(static_cast<std::int64_t>(payload.size())));
    const auto document = JsonDocument::parse(payload);
    if (!document || !document->raw().is_object()) return Unexpected(BridgeError::invalidJSON());
    const JsonReader root = document->reader();

    const auto v = root.member("v");
    const auto version = v ? v->integer() : JsonResult<std::int64_t>(std::unexpected(JsonError{}));
    if (!version) return Unexpected(BridgeError::invalidField("v"));
    if (*version != BridgeProtocol::version) return Unexpected(BridgeError::unsupportedVersion(*version));

    auto wire = readWire(root);
    if (!wire) return Unexpected(BridgeError::invalidJSON());
    auto message = messageFrom(*wire);
    if (!message) return message;
    if (auto valid = validate(*message); !valid) return Unexpected(valid.error());
    return message;
}

std::string clean(std::string_view input) {
    std::string kept;
    kept.reserve(input.size());
    for (std::size_t pos = 0; pos < input.size();) {
        const char32_t scalar = text::nextScalar(input, pos);
        const bool control = scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F);
        if (!control && !isBidiFormatting(scalar)) text::appendScalar(kept, scalar);
    }
    return std::string(text::trimWhitespaceAndNewlines(kept));
}

}  // namespace corvane::BridgeCodec
