// Fuzz target for the readers of a message's list and thread headers and of the names a server
// lists: the input is read as a message (its List-Id, List-Unsubscribe(-Post), DKIM-Signature,
// References and In-Reply-To fields, the encrypted or signed message detector), and each line as
// a header value, an identifier, a subject, a modified UTF-7 name and a listed mailbox. Any bytes
// in: no crash, no hang, and modified UTF-7 names read back from their encoding. Built with
// AFL++ by ./run-afl-headers; the seed corpus in headers-corpus/ replays as an ordinary test,
// each seed also repeated to a few hundred kilobytes against the clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/ListHeaders.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MailboxListing.h"
#include "Accounts/ModifiedUTF7.h"
#include "MIME/ParsedMessage.h"
#include "MessageList/MessageThreader.h"
#include "MessageRows/SubscriptionDirectory.h"
#include "Support/Text.h"
#include "Triage/OneClickSignature.h"
#include "Triage/Unsubscribe.h"
#include "Trust/SecureMessageDetector.h"
#include "Trust/SenderAuthentication.h"

extern "C" int corvaneHeadersFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const ParsedMessage message(input);
    (void)SecureMessageDetector::detect(message);
    (void)Unsubscribe::method(message.headers);
    if (const auto list = ListHeaders::fromHeaders(message.headers)) {
        (void)SubscriptionDirectory::normalizedListID(list->listID());
        (void)Unsubscribe::method(list->listUnsubscribe(), list->listUnsubscribePost());
    }
    SenderAuthentication authentication;
    authentication.dkim.push_back(AuthResult{"dkim", "pass", std::nullopt, {{"header.d", "list.example"}}});
    (void)OneClickSignature::covers(message.headers, authentication);

    std::vector<MailboxListing> listings;
    for (std::size_t start = 0; start <= input.size() && listings.size() < 512;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        (void)ParsedMessage::messageIDs(line);
        (void)MessageThreader::identifierKey(line);
        (void)MessageThreader::normalizedSubject(line);
        (void)Unsubscribe::bracketedEntries(line);
        (void)SubscriptionDirectory::normalizedListID(line);
        const std::string name = ModifiedUTF7::decode(line);
        if (text::isValidUtf8(name) && ModifiedUTF7::decode(ModifiedUTF7::encode(name)) != name) __builtin_trap();
        listings.push_back({{"\\HasNoChildren"}, std::string("/"), std::string(line)});
        start = end + 1;
    }
    for (const Mailbox& mailbox : Mailbox::fromListings(listings)) (void)mailbox.displayName();
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneHeadersFuzzOne(data, size);
}
#endif
