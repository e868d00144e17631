/*
 * Decodes the data of one SRV answer into three big-endian numbers and a target name, judges
 * whether it offers a service, and hashes the same four fields that equality compares.
 */
#include "Platform/SRVRecord.h"

#include "Platform/MXRecords.h"
#include "Support/HashCombine.h"

namespace corvane {

namespace {
std::uint16_t be16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}
}  // namespace

std::optional<SRVRecord> SRVRecord::parse(std::span<const std::uint8_t> rdata) {
    // Six bytes of numbers plus at least one byte of name; this check also keeps the be16 reads
    // below in range. Port bytes 0x03 0xE1 give 3 * 256 + 225 = 993.
    if (rdata.size() < 7) return std::nullopt;
    auto target = MXRecords::readName(rdata, 6);
    if (!target) return std::nullopt;
    return SRVRecord{be16(rdata, 0), be16(rdata, 2), be16(rdata, 4), std::move(*target)};
}

bool SRVRecord::isAvailable() const { return !target.empty() && target != "." && port != 0; }

}  // namespace corvane

std::size_t std::hash<corvane::SRVRecord>::operator()(const corvane::SRVRecord& value) const noexcept {
    std::size_t seed = std::hash<std::uint16_t>{}(value.priority);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(std::hash<std::uint16_t>{}(value.weight));
    mix(std::hash<std::uint16_t>{}(value.port));
    mix(std::hash<std::string>{}(value.target));
    return seed;
}
