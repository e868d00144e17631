#pragma once
// The visible texts of many links of one document, as PrivacyShield::tags gives them, in time
// linear in the document however densely links sit. Asked in document order, it classifies every
// byte once (text, inside a tag, or the start of a link's end tag) and answers each link from
// the running count of text bytes instead of rescanning up to 4096 bytes per link.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::PrivacyShield {

class LinkTextReader {
public:
    explicit LinkTextReader(std::string_view html);

    // The same text as tags(html, from). Fast when from follows a ">" and is not before the
    // position of the previous call; any other position is scanned directly.
    std::string text(std::size_t from);

private:
    // Classifies the byte at cursor_ and moves past it.
    void step();
    // The number of text bytes before position (within the last ring-size positions).
    std::uint64_t textBefore(std::size_t position) const;

    std::string_view html_;
    std::size_t cursor_ = 0;
    bool insideTag_ = false;
    std::uint64_t textCount_ = 0;
    // Text bytes from global text index textBase_ on.
    std::string text_;
    std::uint64_t textBase_ = 0;
    // textBefore for the positions up to cursor_, kept for the last ring-size positions.
    std::vector<std::uint64_t> ring_;
    // Positions of link end tags ("</a") met by the cursor and not yet behind every caller.
    std::deque<std::size_t> stops_;
    std::size_t lastFrom_ = 0;
};

}  // namespace corvane::PrivacyShield
