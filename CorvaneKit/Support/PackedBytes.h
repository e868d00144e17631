#pragma once
// Bytes written once, held in one heap block behind one pointer: a record kept for every message
// of a mailbox pays 8 bytes for a list that a std::string would hold in 32, and nothing when
// empty. Copies copy the bytes.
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
        const auto length = static_cast<std::uint32_t>(bytes.size());
        block_.reset(new char[sizeof length + bytes.size()]);
        std::memcpy(block_.get(), &length, sizeof length);
        std::memcpy(block_.get() + sizeof length, bytes.data(), bytes.size());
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
        std::memcpy(&length, block_.get(), sizeof length);
        return {block_.get() + sizeof length, length};
    }
    bool empty() const { return !block_; }

    friend bool operator==(const PackedBytes& a, const PackedBytes& b) { return a.view() == b.view(); }

private:
    std::unique_ptr<char[]> block_;
};

}  // namespace corvane
