#include "MessageList/MessageKeyHash.h"

#include <cstring>

#include "Accounts/SnoozeBook.h"

namespace corvane::MessageKeyHash {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// The eight ASCII bytes of `word` with A-Z lower-cased, all at once.
std::uint64_t asciiLowered(std::uint64_t word) {
    const std::uint64_t atLeastA = word + (0x80 - 'A') * kOnes;      // high bit: byte >= 'A'
    const std::uint64_t aboveZ = word + (0x80 - 'Z' - 1) * kOnes;    // high bit: byte > 'Z'
    const std::uint64_t upper = atLeastA & ~aboveZ & 0x8080808080808080ULL;
    return word | (upper >> 2);  // 0x80 >> 2 is the case bit
}

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The bytes, lower-cased first when `lower` (then they must all be ASCII), as words.
std::uint64_t hashBytes(std::string_view bytes, bool lower) {
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ bytes.size();
    std::size_t i = 0;
    const auto take = [&](std::uint64_t word) {
        if (lower) word = asciiLowered(word);
        hash = (hash ^ word) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    };
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        take(word);
    }
    if (i < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, bytes.size() - i);
        take(word);
    }
    hash = mix(hash);
    return hash == 0 ? 1 : hash;
}

}  // namespace

std::uint64_t ofKey(std::string_view key) { return hashBytes(key, false); }

std::uint64_t ofID(std::string_view id) {
    // The usual identifier's key is itself lower-cased byte by byte: hashed without building it.
    if (SnoozeBook::isPlainMessageID(id)) return hashBytes(id, true);
    const auto key = SnoozeBook::keyFor(id);
    return key ? ofKey(*key) : 0;
}

std::uint64_t ofMessageID(const std::optional<std::string>& id) { return id ? ofID(std::string_view(*id)) : 0; }

}  // namespace corvane::MessageKeyHash
