#pragma once
// One message body as the mail cache lists it: whose, under which UIDVALIDITY, how large on
// disk and when it was stored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Accounts/BodyKey.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct CachedBody {
    Uuid account;
    std::string mailbox;
    std::uint32_t uidValidity = 0;
    std::uint32_t uid = 0;
    std::int64_t bytes = 0;  // size on disk
    // The file's modification time; the distant past (the start of year 1, clamped to what the
    // clock holds) when the cache cannot tell.
    Date stored{};

    // Account, mailbox and UID; two bodies stored under different UIDVALIDITY values share it.
    BodyKey key() const { return BodyKey{account, mailbox, uid}; }

    // The date used when a body's time cannot be read.
    static Date distantPast();

    friend bool operator==(const CachedBody&, const CachedBody&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CachedBody> {
    std::size_t operator()(const corvane::CachedBody& body) const noexcept;
};
