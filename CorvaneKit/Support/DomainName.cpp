/*
 * Converts a non-ASCII domain name with ICU's UTS #46 converter, while an ASCII name bypasses it
 * and comes back without any check.
 */
#include "Support/DomainName.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "Support/Text.h"

namespace corvane::DomainName {

std::optional<std::string> asciiForm(std::string_view name) {
    if (text::isASCII(name)) {
        return std::string(name);
    }
    // Longer than any name DNS can carry, even before conversion.
    if (name.size() > 1024) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI, &status), &uidna_close);
    if (U_FAILURE(status)) return std::nullopt;
    std::array<char, 1024> out{};
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna.get(), name.data(), static_cast<int32_t>(name.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
    // ICU reports a refused name in info.errors while status can still say success, so both are
    // tested. A result too long for the buffer sets a failing status, which keeps the copy below
    // within out.
    if (U_FAILURE(status) || info.errors != 0 || length <= 0) return std::nullopt;
    return std::string(out.data(), static_cast<std::size_t>(length));
}

}  // namespace corvane::DomainName
