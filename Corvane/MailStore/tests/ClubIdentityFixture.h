#pragma once
// An account with a second identity (the Club's address) and a message from Ann to a list, so
// nothing in it names one of the account's addresses: which identity answers her depends on
// what was last sent to her. Shared by the tests of every place a reply is built.
#include <memory>
#include <string_view>

#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {

inline constexpr std::string_view annWritesToAList =
    "From: Ann <ann@example.test>\r\n"
    "To: friends@lists.example.test\r\n"
    "Subject: Picnic\r\n"
    "Message-ID: <picnic@example.test>\r\n"
    "Date: Tue, 15 Dec 2026 12:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Who brings the bread?\r\n"
    "--b\r\n"
    "Content-Type: application/pdf\r\n"
    "Content-Disposition: attachment; filename=\"map.pdf\"\r\n"
    "\r\n"
    "PDF\r\n"
    "--b--\r\n";

inline MailAccount accountWithClubIdentity() {
    MailAccount account = makeAccount("me@example.test");
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "Club", "club@example.test", std::nullopt, "", "", false)};
    return account;
}

// Ann's message as the reader holds it once loaded, UID 3 in the account's INBOX.
inline OpenMessage openedFromAnn(const Uuid& account) {
    OpenMessage open;
    open.summary = message(3, "INBOX", account, {}, "Picnic");
    open.parsed = std::make_shared<ParsedMessage>(annWritesToAList);
    return open;
}

}  // namespace corvane::testing
