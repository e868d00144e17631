#pragma once
// Bytes written once, held in one heap block (their length, then the bytes) behind one pointer: a
// record kept for every message of a mailbox pays 8 bytes for a list that a std::string would
// hold in 32, and nothing when empty. Copies copy the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace corvane {

// One heap block holding a length in 7-bit groups, low first (one byte up to 127), then the
// bytes: a block is the bytes plus what malloc adds, so three bytes less often makes it a size
// class smaller. `what` names the type in the error for a text over 4 GiB.
inline std::unique_ptr<char[]> packLengthAndBytes(std::string_view bytes, const char* what) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error(what);
    char prefix[5];
    std::size_t used = 0;
    for (auto length = static_cast<std::uint32_t>(bytes.size());; length >>= 7) {
        prefix[used++] = static_cast<char>((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
        if (length <= 0x7F) break;
    }
    std::unique_ptr<char[]> block(new char[used + bytes.size()]);
    std::memcpy(block.get(), prefix, used);
    if (!bytes.empty()) std::memcpy(block.get() + used, bytes.data(), bytes.size());
    return block;
}

// The bytes of a block made by packLengthAndBytes.
inline std::string_view unpackLengthAndBytes(const char* block) {
    std::uint32_t length = 0;
    std::size_t used = 0;
    for (int shift = 0;; shift += 7) {
        const auto next = static_cast<unsigned char>(block[used++]);
        length |= static_cast<std::uint32_t>(next & 0x7F) << shift;
        if (next < 0x80) break;
    }
    return {block + used, length};
}

class PackedBytes {
public:
    PackedBytes() = default;
    explicit PackedBytes(std::string_view bytes) {
        if (!bytes.empty()) block_ = packLengthAndBytes(bytes, "PackedBytes");
    }
    PackedBytes(const PackedBytes& other) : PackedBytes(other.view()) {}
    PackedBytes(PackedBytes&&) noexcept = default;
    PackedBytes& operator=(const PackedBytes& other) {
        if (this != &other) *this = PackedBytes(other.view());
        return *this;
    }
    PackedBytes& operator=(PackedBytes&&) noexcept = default;

    std::string_view view() const { return block_ ? unpackLengthAndBytes(block_.get()) : std::string_view{}; }
    bool empty() const { return !block_; }

    friend bool operator==(const PackedBytes& a, const PackedBytes& b) { return a.view() == b.view(); }

private:
    std::unique_ptr<char[]> block_;
};

}  // namespace corvane
