#pragma once
// One DNS SRV answer (RFC 2782): where a mail service of a domain is offered.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace corvane {

struct SRVRecord {
    std::uint16_t priority = 0;
    std::uint16_t weight = 0;
    std::uint16_t port = 0;
    std::string target;  // lower-cased; empty for the root name

    // The record data of one SRV answer, names written out in full; nullopt when it is shorter
    // than 7 bytes or its target cannot be read.
    static std::optional<SRVRecord> parse(std::span<const std::uint8_t> rdata);

    // A target other than "" or "." and a port other than 0: the service is offered.
    bool isAvailable() const;

    friend bool operator==(const SRVRecord&, const SRVRecord&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SRVRecord> {
    std::size_t operator()(const corvane::SRVRecord& value) const noexcept;
};
