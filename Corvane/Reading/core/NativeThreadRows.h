#pragma once
// The conversation drawn as native rows: collapsed messages are one-line rows, expanded ones show
// their header and body. Which messages are expanded lives in the reader's thread state; this keeps
// the short list of expanded messages whose formatted page is shown (at most three, since every one
// is a web view of its own): the newest expanded ones fill it, a "Show Formatted" click puts its
// message in front and pushes the last one back to plain text.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MailStore/core/OpenMessage.h"
#include "Support/Date.h"

namespace corvane {

class ReaderThreadState;

class NativeThreadRows {
public:
    static constexpr std::size_t liveLimit = 3;

    // What a collapsed row says about its message.
    struct Row {
        std::string sender;  // name, else address, else "(no sender)"
        std::string senderEmail;
        Date date{};
        bool unread = false;
        bool starred = false;
    };

    // The body an expanded message shows.
    enum class Body { error, loading, formatted, stripped, plain };

    // Ids whose formatted page shows, the most recently requested first.
    const std::vector<std::string>& live() const { return live_; }
    bool isLive(const std::string& id) const;
    // "Show Formatted": the message goes to the front; past the limit the last ones fall back.
    void makeLive(const std::string& id);
    // Follows the expanded set: collapsed messages leave, then the newest expanded ones that are
    // not yet formatted join at the end while there is room. `threadIDs` is oldest first.
    void syncLive(const std::vector<std::string>& threadIDs, const std::set<std::string>& expanded);
    // A new conversation starts with nothing formatted.
    void reset() { live_.clear(); }

    // A click on a row or on an expanded message's sender. With Alt held, a click on an expanded
    // message leaves only the newest open, and one on a collapsed message opens them all.
    static void toggle(ReaderThreadState& state, const std::string& id, bool allHeld);
    // Where the view starts: the first unread message, else the newest; none for an empty thread.
    static std::optional<std::size_t> scrollTarget(const std::vector<OpenMessage>& thread);
    static Row row(const OpenMessage& message);
    // The row as one accessible text: sender, full date, snippet, "unread", "starred".
    static std::string accessibleLabel(const Row& row, const std::string& fullDate, const std::string& snippet);
    // `isHTML` is the render's, when the message has one; `hasDocument` whether its page exists.
    static Body body(const OpenMessage& message, std::optional<bool> isHTML, bool live, bool hasDocument);

private:
    std::vector<std::string> live_;
};

}  // namespace corvane
