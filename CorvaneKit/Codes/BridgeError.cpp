/*
 * Gives each refusal its log text: sizes and versions print their number, invalidField its JSON
 * key, and the other kinds a bare name.
 */
#include "Codes/BridgeError.h"

#include <fmt/format.h>

namespace corvane {

std::string BridgeError::description() const {
    switch (kind) {
        case Kind::frameTooLarge:
            return fmt::format("frameTooLarge({})", number);
        case Kind::unsupportedVersion:
            return fmt::format("unsupportedVersion({})", number);
        case Kind::unknownType:
            return "unknownType";  // the received type is outside text: not repeated in logs
        case Kind::invalidField:
            return fmt::format("invalidField({})", text);
        case Kind::emptyFrame:
            return "emptyFrame";
        case Kind::invalidJSON:
            return "invalidJSON";
    }
    // Reached only when kind holds none of the enumerators, since each case above returns.
    return "invalidJSON";
}

}  // namespace corvane
