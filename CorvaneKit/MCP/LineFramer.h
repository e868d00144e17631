#pragma once
// Cuts an MCP connection's byte stream into lines (each ended by a line feed, an optional
// carriage return before it dropped) with a hard cap on one line's bytes. A line past the cap is
// reported once, as soon as it passes, and the rest of it is dropped unbuffered: a connection
// costs at most the cap plus one read. Blank lines are skipped; an unterminated last line is
// never returned. One framer per stream, owned by its reader.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class LineFramer {
public:
    // The cap the app's MCP connection uses: 4 MiB.
    static constexpr std::int64_t defaultMaxLineBytes = 4 * 1024 * 1024;

    struct Item {
        enum class Kind : std::uint8_t { line, oversized };
        Kind kind = Kind::line;
        std::string text;  // the line, without its terminator; empty for `oversized`

        static Item line(std::string text) { return Item{Kind::line, std::move(text)}; }
        static Item oversized() { return Item{Kind::oversized, {}}; }
        friend bool operator==(const Item&, const Item&) = default;
    };

    explicit LineFramer(std::int64_t maxLineBytes = defaultMaxLineBytes);

    // Feeds the next bytes; returns the items they complete, in stream order. Bytes after the
    // last line feed wait for the next call.
    std::vector<Item> append(std::span<const std::uint8_t> bytes);
    std::vector<Item> append(std::string_view bytes);

    std::int64_t maxLineBytes() const { return maxLineBytes_; }
    // The bytes of the line being received.
    std::string_view buffer() const { return buffer_; }
    bool discarding() const { return discarding_; }

private:
    void endLine(std::vector<Item>& items);

    std::int64_t maxLineBytes_;
    std::string buffer_;
    bool discarding_ = false;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LineFramer::Item> {
    std::size_t operator()(const corvane::LineFramer::Item& item) const noexcept;
};
