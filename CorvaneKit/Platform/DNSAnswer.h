#pragma once
// Reading the MX and SRV records out of a whole DNS answer message as a resolver returns it.
// Names in a message may be compressed (RFC 1035 4.1.4: a pointer to an earlier occurrence);
// the record-data readers take names written out in full, so every name is expanded first.
// Outside input: pointers are followed only backwards, expanded names stay within 255 bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Platform/MXRecords.h"
#include "Platform/SRVRecord.h"

namespace corvane::DNSAnswer {

inline constexpr std::uint16_t typeMX = 15;
inline constexpr std::uint16_t typeSRV = 33;

struct ExpandedName {
    std::vector<std::uint8_t> wire;  // the labels written out, ending with the zero byte
    std::size_t next = 0;            // where the name ends in the message (after its first pointer)
};

// The name at `offset` of `message`, compression pointers followed. Nothing when it runs past the
// end, uses a reserved label type, points forward or to itself, or grows past 255 bytes.
std::optional<ExpandedName> expandName(std::span<const std::uint8_t> message, std::size_t offset);

// The record data of each answer of `type` in class IN, in answer order, with the name that
// ends it (after 2 bytes for MX, 6 for SRV) expanded. Empty for a message that is not a
// successful answer or cannot be read; records whose data cannot be read are left out.
std::vector<std::vector<std::uint8_t>> recordData(std::span<const std::uint8_t> message, std::uint16_t type);

// The MX (preference, host) and SRV records of an answer, in answer order.
std::vector<MXRecords::MXRecord> mxRecords(std::span<const std::uint8_t> message);
std::vector<SRVRecord> srvRecords(std::span<const std::uint8_t> message);

}  // namespace corvane::DNSAnswer
