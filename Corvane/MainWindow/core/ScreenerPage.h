#pragma once
// What the Screener page shows, worked out from the store: which body (screening off, senders
// waiting, nobody waiting), one card per waiting sender in the store's order with up to three of
// their messages, and the page's subtitle. The view lays the cards out; the decisions go back to
// the store.
#include <optional>
#include <string>
#include <vector>

#include "MIME/MailAddress.h"
#include "Support/Date.h"

namespace corvane {

class MailStore;

struct ScreenerPage {
    enum class Body { off, waiting, nobody };
    struct Line {
        std::string messageID;
        std::string subject;         // "(no subject)" for an empty one
        std::string subjectTooltip;  // the subject as stored
        Date date{};
        bool selected = false;  // the message the reader shows
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Card {
        std::string id;  // the sender's normalised address
        MailAddress sender;
        std::string displayName;  // the name when there is one (even an empty one), else the address
        std::optional<int> ringIndex;
        std::vector<Line> lines;  // at most three
        std::string moreText;     // "and %lld more", empty for three or fewer
        bool selected = false;    // one of the sender's waiting messages is the selected one
        std::string accessibleName;
        friend bool operator==(const Card&, const Card&) = default;
    };
    static constexpr std::size_t kShownMessages = 3;

    Body body = Body::off;
    std::vector<Card> cards;  // filled only for Body::waiting
    std::string subtitle;     // "%lld waiting" with the number of senders, whether or not screening is on

    static ScreenerPage make(const MailStore& store);
    friend bool operator==(const ScreenerPage&, const ScreenerPage&) = default;
};

}  // namespace corvane
