#include "Support/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Support/Hex.h"

namespace corvane {

namespace {
constexpr std::size_t kDashes[] = {8, 13, 18, 23};
}  // namespace

Uuid Uuid::random() {
    Bytes b;
    // The kernel's generator, not the TLS library's: settings written back as the process ends
    // name their temporary files after the library has been torn down. A failing generator
    // leaves no safe way to make identifiers; stop rather than repeat ids.
    std::size_t filled = 0;
    while (filled < b.size()) {
        const ssize_t got = ::getrandom(b.data() + filled, b.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) std::abort();
        filled += static_cast<std::size_t>(got);
    }
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(b);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes b{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3]) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int hi = hexDigitValue(text[i]);
        const int lo = hexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[byte++] = static_cast<std::uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return Uuid(b);
}

std::string Uuid::string() const {
    std::string out;
    out.reserve(36);
    appendString(out);
    return out;
}

void Uuid::appendString(std::string& out) const {
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        appendHexByte(out, bytes_[i], HexCase::upper);
    }
}

bool Uuid::isNil() const {
    for (auto v : bytes_)
        if (v != 0) return false;
    return true;
}

}  // namespace corvane

std::size_t std::hash<corvane::Uuid>::operator()(const corvane::Uuid& id) const noexcept {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, id.bytes().data(), 8);
    std::memcpy(&b, id.bytes().data() + 8, 8);
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ULL));
}
