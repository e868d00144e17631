#pragma once
// An immutable text that every copy shares: 8 bytes inline, and copying takes a reference, never
// the bytes. For a text that many records repeat, such as the mailbox path of each summary of a
// mailbox. A text equal to one of the few this thread made last shares that one's block, so
// records built one after another (a fetch, a page read from the store) hold one copy between them.
// Reads as a `const std::string&`; assigning gives the value another text.
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace corvane {

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text);  // NOLINT: implicit like a std::string
    SharedText(std::string_view text) : SharedText(std::string(text)) {}  // NOLINT
    SharedText(const char* text) : SharedText(std::string(text)) {}       // NOLINT
    SharedText(const SharedText& other) noexcept : block_(other.block_) { retain(); }
    SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText(other).swap(*this);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        SharedText(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedText() { release(); }

    const std::string& str() const;
    operator const std::string&() const { return str(); }  // NOLINT: reads as the text
    operator std::string_view() const { return str(); }    // NOLINT
    std::string_view view() const { return str(); }

    std::size_t size() const { return str().size(); }
    std::size_t length() const { return str().size(); }
    bool empty() const { return block_ == nullptr; }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    std::string substr(std::size_t position, std::size_t count = std::string::npos) const {
        return str().substr(position, count);
    }
    std::size_t find(std::string_view text, std::size_t from = 0) const { return view().find(text, from); }
    std::size_t find(char c, std::size_t from = 0) const { return view().find(c, from); }
    std::size_t rfind(std::string_view text, std::size_t from = std::string::npos) const {
        return view().rfind(text, from);
    }
    std::size_t rfind(char c, std::size_t from = std::string::npos) const { return view().rfind(c, from); }
    bool starts_with(std::string_view text) const { return view().starts_with(text); }
    bool starts_with(char c) const { return view().starts_with(c); }
    bool ends_with(std::string_view text) const { return view().ends_with(text); }
    bool ends_with(char c) const { return view().ends_with(c); }

    // Both hold the very same block (not merely equal texts).
    bool sharesWith(const SharedText& other) const { return block_ != nullptr && block_ == other.block_; }

    void swap(SharedText& other) noexcept { std::swap(block_, other.block_); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.block_ == b.block_ || a.view() == b.view();
    }
    template <class Text>
    requires std::is_convertible_v<const Text&, std::string_view>
    friend bool operator==(const SharedText& a, const Text& b) { return a.view() == std::string_view(b); }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) {
        return a.view() <=> b.view();
    }
    template <class Text>
    requires std::is_convertible_v<const Text&, std::string_view>
    friend std::strong_ordering operator<=>(const SharedText& a, const Text& b) {
        return a.view() <=> std::string_view(b);
    }

    friend std::string operator+(const SharedText& a, std::string_view b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        return joined.append(a.view()).append(b);
    }
    friend std::string operator+(std::string_view a, const SharedText& b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        return joined.append(a).append(b.view());
    }
    friend std::string operator+(const char* a, const SharedText& b) { return std::string_view(a) + b; }
    friend std::string operator+(std::string&& a, const SharedText& b) {
        return std::move(a.append(b.view()));
    }
    friend std::string operator+(const SharedText& a, char b) { return a.str() + b; }
    // Writes the text, as a string is written.
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text);

private:
    struct Block;
    void retain() const noexcept;
    void release() noexcept;

    Block* block_ = nullptr;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SharedText> {
    std::size_t operator()(const corvane::SharedText& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};
