#pragma once
// A hash of the books' Message-ID key (SnoozeBook::keyFor: trimmed, lower-cased) that list
// computations take straight off the identifier as written: the usual identifier, ASCII with
// nothing to trim, is lower-cased and hashed eight bytes at a time without building the key. Lists
// use it to pass over the many messages that no book holds; a hit is always confirmed on the key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::MessageKeyHash {

// The hash of a key as stored; never 0.
std::uint64_t ofKey(std::string_view key);
// ofKey(SnoozeBook::keyFor(id)); 0 when the identifier gives no key.
std::uint64_t ofID(std::string_view id);
// The same for a Message-ID that may be absent.
std::uint64_t ofMessageID(const std::optional<std::string>& id);

}  // namespace corvane::MessageKeyHash
