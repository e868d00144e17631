#pragma once
// Why a bridge payload or frame was refused. Carries no message text: the failures reach logs,
// and the refused bytes may hold a code.
#include <cstdint>
#include <ostream>
#include <string>

namespace corvane {

struct BridgeError {
    enum class Kind : std::uint8_t {
        frameTooLarge,       // number: the payload or announced frame size in bytes
        unsupportedVersion,  // number: the received "v"
        unknownType,         // text: the received "type"
        invalidField,        // text: the JSON key of the missing or broken field
        emptyFrame,          // a frame announced 0 payload bytes
        invalidJSON,         // not a JSON object, or a known key with a value of the wrong type
    };

    Kind kind = Kind::invalidJSON;
    std::int64_t number = 0;
    std::string text;

    static BridgeError frameTooLarge(std::int64_t size) { return {Kind::frameTooLarge, size, {}}; }
    static BridgeError unsupportedVersion(std::int64_t v) { return {Kind::unsupportedVersion, v, {}}; }
    static BridgeError unknownType(std::string type) { return {Kind::unknownType, 0, std::move(type)}; }
    static BridgeError invalidField(std::string key) { return {Kind::invalidField, 0, std::move(key)}; }
    static BridgeError emptyFrame() { return {Kind::emptyFrame, 0, {}}; }
    static BridgeError invalidJSON() { return {Kind::invalidJSON, 0, {}}; }

    // "invalidField(id)", "frameTooLarge(2049)", "emptyFrame".
    std::string description() const;

    friend bool operator==(const BridgeError&, const BridgeError&) = default;
    friend std::ostream& operator<<(std::ostream& out, const BridgeError& error) {
        return out << error.description();
    }
};

}  // namespace corvane
