/*
 * Builds the account name that keys an endpoint's stored fingerprint.
 */
#include "Protocols/PinKeychain.h"

namespace corvane {

std::string PinKeychain::account(std::string_view endpointKey) {
    return "tls-pin:" + std::string(endpointKey);
}

}  // namespace corvane
