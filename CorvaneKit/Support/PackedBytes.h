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

class PackedBytes {
public:
    PackedBytes() = default;
    explicit PackedBytes(std::string_view bytes) {
        if (bytes.empty()) return;
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("PackedBytes");
        // The length in 7-bit groups, low first (one byte up to 127): a block is the bytes plus
        // what malloc adds, so three bytes less often makes it a size class smaller.
        char prefix[5];
        std::size_t used = 0;
        for (auto length = static_cast<std::uint32_t>(bytes.size());; length >>= 7) {
            prefix[used++] = static_cast<char>((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
            if (length <= 0x7F) break;
        }
        block_.reset(new char[used + bytes.size()]);
        std::memcpy(block_.get(), prefix, used);
        std::memcpy(block_.get() + used, bytes.data(), bytes.size());
    }
    PackedBytes(const PackedBytes& other) : PackedBytes(other.view()) {}
    PackedBytes(PackedBytes&&) noexcept = default;
    PackedBytes& operator=(const PackedBytes& other) {
        if (this != &other) *this = PackedBytes(other.view());
        return *this;
    }
    PackedBytes& operator=(PackedBytes&&) noexcept = default;

    std::string_view view() const {
        if (!block_) return {};
        std::uint32_t length = 0;
        std::size_t used = 0;
        for (int shift = 0;; shift += 7) {
            const auto next = static_cast<unsigned char>(block_[used++]);
            length |= static_cast<std::uint32_t>(next & 0x7F) << shift;
            if (next < 0x80) break;
        }
        return {block_.get() + used, length};
    }
    bool empty() const { return !block_; }

    friend bool operator==(const PackedBytes& a, const PackedBytes& b) { return a.view() == b.view(); }

private:
    std::unique_ptr<char[]> block_;
};

}  // namespace corvane
