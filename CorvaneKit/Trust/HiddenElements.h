#pragma once
// The elements open around a forward scan of message HTML, and whether a browser draws what the
// scan meets: an element hidden by itself (display none, no opacity, the hidden attribute) hides
// all it holds, and a hidden visibility holds until an element inside makes itself visible. The
// elements open and close as a browser's tree builder opens and closes them, as far as that
// decides what holds what: void elements hold nothing, end tags close what they end (and what a
// browser closes with them, never across a table cell; a formatting element closed across a
// block stays around what that block holds), a paragraph, list item or table cell ends
// where the next one starts, and content written straight into a table stands before the table.
// Every step costs constant time besides the elements it closes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::PrivacyShield {

class HiddenElements {
public:
    // What an element's own attributes and styles say of it.
    struct Own {
        // It draws nothing of itself or of what it holds.
        bool hides = false;
        // Its visibility: hidden, visible, or (nothing) what it inherits.
        std::optional<bool> visibilityHidden;
    };

    HiddenElements();

    // A start tag of this (lower-case) name; true when the element is not drawn, by itself or by
    // an element around it.
    bool start(std::string_view name, Own own);
    // An end tag of this (lower-case) name.
    void end(std::string_view name);

private:
    struct Frame {
        // The element's name: the number of one the walk knows, else 0 and the name itself.
        std::uint16_t id = 0;
        std::string name;
        // It or an element around it hides.
        bool hidden = false;
        // The visibility it has and passes on.
        bool visibilityHidden = false;
        // A formatting element an end tag closed across a block: gone from the open elements
        // (what it holds above it keeps its look), it leaves as soon as it is the innermost.
        bool closed = false;
        // The nearest frames at or below it that bound the searches of end tags and implied ends
        // (indexes into frames_ + 1; 0: none).
        std::size_t special = 0;
        std::size_t listSpecial = 0;
        std::size_t scope = 0;
        std::size_t buttonScope = 0;
        std::size_t listScope = 0;
        std::size_t tableScope = 0;
    };

    // The topmost open element of one of these known names, when it stands above every frame the
    // bound picks.
    std::optional<std::size_t> inScope(std::span<const std::uint16_t> names, std::size_t Frame::*bound) const;
    std::optional<std::size_t> inScope(std::uint16_t id, std::string_view name, std::size_t Frame::*bound);
    std::vector<std::size_t>& openOf(std::uint16_t id, std::string_view name);
    void popThrough(std::size_t index);
    void push(Frame frame);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::vector<Frame> frames_;
    // The indexes of the open elements of each name, bottom first: by number for the known names,
    // by name for the others.
    std::vector<std::vector<std::size_t>> known_;
    std::unordered_map<std::string, std::vector<std::size_t>, NameHash, std::equal_to<>> unknown_;
    // What html and body start tags say, which holds for the whole document.
    bool rootHidden_ = false;
    bool rootVisibilityHidden_ = false;
};

}  // namespace corvane::PrivacyShield
