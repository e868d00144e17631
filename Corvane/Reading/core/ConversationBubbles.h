#pragma once
// The conversation drawn as chat bubbles: the user's own messages on the right, everybody else's
// on the left under the sender's name, a day line above the first message of each calendar day.
// Display only: the text of a bubble is the message without its quoted history.
#include <set>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "MailStore/core/OpenMessage.h"
#include "Support/Date.h"

namespace corvane {

class ReaderRenderer;

class ConversationBubbles {
public:
    static constexpr std::size_t chipLimit = 3;

    struct Bubble {
        std::string id;
        std::string sender;  // name, else address, else "(no sender)"
        bool isMine = false;
        // The first message of its local calendar day (always the first message).
        bool startsDay = false;
        Date date{};
        std::string text;
        // Cleaned names of the first attachments of the message's render; none before it has one.
        std::vector<std::string> chips;
    };

    // The accounts' own addresses, lowercased (not their sending identities or aliases).
    static std::set<std::string> ownAddresses(const std::vector<MailAccount>& accounts);
    static std::vector<Bubble> make(const std::vector<OpenMessage>& thread, const std::set<std::string>& own,
                                    ReaderRenderer& renderer);
};

}  // namespace corvane
