#pragma once
// MX and SRV answers turned into names and numbers, the SRV record to use, and the provider
// preset a domain's mail exchangers point to. Pure functions; the DNS queries live elsewhere.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SRVRecord.h"

namespace corvane::MXRecords {

// (preference, host)
using MXRecord = std::pair<std::uint16_t, std::string>;

// The uncompressed domain name at `offset`, labels joined with "." and lower-cased ("" for the
// root). nullopt for a compression pointer or any length byte above 63, a label running past
// the end, or data ending before the closing zero byte. Invalid UTF-8 becomes U+FFFD.
std::optional<std::string> readName(std::span<const std::uint8_t> data, std::size_t offset);

// The record data of one MX answer; nullopt when shorter than 3 bytes or the host is unreadable.
std::optional<MXRecord> parseMX(std::span<const std::uint8_t> rdata);

// The usable record with the lowest priority and, among those, the highest weight; the first
// such in answer order (no random choice by weight). nullopt when none is usable.
std::optional<SRVRecord> bestSRV(const std::vector<SRVRecord>& records);

// The id of the provider preset whose mail exchangers serve the domain: hosts are tried by
// preference (answer order on ties) and the first one belonging to a known provider decides.
std::optional<std::string> presetID(const std::vector<MXRecord>& mxHosts);

}  // namespace corvane::MXRecords
