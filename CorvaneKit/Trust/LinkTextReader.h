#pragma once
// The visible texts of many links of one document, as PrivacyShield::tags gives them, in time
// linear in the document however densely links sit. Asked in document order, it classifies the
// bytes that link texts span once, run by run (text, inside a tag, the start of a link's end tag),
// and answers each link from the running count of text bytes instead of rescanning up to 4096
// bytes per link.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace corvane::PrivacyShield {

class LinkTextReader {
public:
    explicit LinkTextReader(std::string_view html);

    // The same text as tags(html, from). Fast when from follows a ">" and is not before the
    // position of the previous call; any other position is scanned directly.
    std::string text(std::size_t from);

private:
    // A stretch of the document from `position` on, up to the next one: text or tag.
    struct Run {
        std::size_t position;
        std::size_t textBefore;  // text bytes before position
        bool isText;
    };

    // Classifies bytes until the cursor reaches `limit`, `textLimit` text bytes are counted or a
    // link's end tag is met.
    void advance(std::size_t limit, std::size_t textLimit);
    void startRun(bool isText);
    // The number of text bytes before a position the cursor has passed.
    std::size_t textBefore(std::size_t position) const;

    std::string_view html_;
    std::size_t cursor_ = 0;
    bool insideTag_ = false;
    std::size_t textCount_ = 0;
    std::deque<Run> runs_;
    // Positions of link end tags ("</a") met by the cursor and not yet behind every caller.
    std::deque<std::size_t> stops_;
    std::size_t lastFrom_ = 0;
};

}  // namespace corvane::PrivacyShield
