#pragma once
// A generated mailbox set for the search tests: every property of a message follows from its
// UID, so a test can state which UIDs a query must find.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/MailboxSyncWrite.h"

namespace corvane::testing {

struct SearchCorpus {
    static constexpr std::uint32_t count = 300;

    // Mailboxes by UID: 10k -> Archive, 10k+1 -> Sent, 10k+2 -> trash, the rest INBOX.
    static std::string mailboxOf(std::uint32_t uid) {
        switch (uid % 10) {
            case 0:
                return "Archive";
            case 1:
                return "Sent";
            case 2:
                return "[Gmail]/Trash";
            default:
                return "INBOX";
        }
    }

    static std::vector<Mailbox> mailboxes() {
        return {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 0), Mailbox("Sent", "/", {}, SpecialUse::sent, 0, 0),
                Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0),
                Mailbox("[Gmail]/Trash", "/", {}, SpecialUse::trash, 0, 0)};
    }

    // UID 300 is the newest; consecutive UIDs are an hour apart, half an hour off the hour from
    // `now` so that relative dates never fall on a message.
    static Date dateOf(std::uint32_t uid, Date now) {
        return now - std::chrono::seconds((count - uid) * 3600 + 1800);
    }

    static MessageSummary message(std::uint32_t uid, Date now) {
        static const std::vector<MailAddress> senders{MailAddress("Anna Berg", "anna@example.com"),
                                                      MailAddress("Carol Díaz", "carol@example.org"),
                                                      MailAddress("Billing", "billing@shop.example"),
                                                      MailAddress("Dave", "dave@example.net")};
        MessageSummary m;
        m.uid = uid;
        m.mailbox = mailboxOf(uid);
        m.subject = std::string(uid % 3 == 0 ? "Invoice " : "") +
                    (uid % 5 == 0 ? "Quarterly report " : "Weekly notes ") + "n" + std::to_string(uid);
        m.from = {senders[uid % 4]};
        m.to = {MailAddress(std::nullopt, "me@example.com")};
        if (uid % 6 == 0) m.cc = {MailAddress("Erin", "erin@example.com")};
        m.date = dateOf(uid, now);
        m.messageID = "<m" + std::to_string(uid) + "@example.com>";
        if (uid % 2 == 0) m.flags.push_back("\\Seen");
        if (uid % 7 == 0) m.flags.push_back("\\Flagged");
        if (uid % 5 == 0) m.flags.push_back("\\Answered");
        m.size = 2000 + uid;
        m.hasAttachments = uid % 4 == 0;
        if (m.hasAttachments) m.attachmentNames = std::vector<std::string>{"scan" + std::to_string(uid) + ".pdf"};
        m.snippet = "Snippet for message " + std::to_string(uid);
        std::vector<std::string> labels;
        if (uid % 9 == 0) labels.push_back("Work");
        if (uid % 9 == 3) labels.push_back("Clients/Work");
        if (uid % 11 == 0) labels.push_back("Re&AOc-us");  // "Reçus" in modified UTF-7
        if (uid % 13 == 0) labels.push_back("\\Starred");
        if (!labels.empty()) m.labels = labels;
        return m;
    }

    // One sync write per mailbox.
    static std::vector<MailboxSyncWrite> writes(Date now) {
        std::vector<MailboxSyncWrite> out;
        for (const Mailbox& mailbox : mailboxes()) {
            MailboxSyncWrite write;
            write.mailbox = mailbox.path;
            write.uidValidity = 7;
            for (std::uint32_t uid = 1; uid <= count; ++uid)
                if (mailboxOf(uid) == mailbox.path) write.messages.push_back(message(uid, now));
            write.serverCount = static_cast<std::int64_t>(write.messages.size());
            out.push_back(std::move(write));
        }
        return out;
    }

    // Bodies are indexed for every eighth message.
    static bool hasBody(std::uint32_t uid) { return uid % 8 == 0; }

    // The UIDs that satisfy `wanted`, newest first, at most `limit`.
    static std::vector<std::uint32_t> expected(const std::function<bool(std::uint32_t)>& wanted,
                                               std::size_t limit = 1000) {
        std::vector<std::uint32_t> uids;
        for (std::uint32_t uid = count; uid >= 1 && uids.size() < limit; --uid)
            if (wanted(uid)) uids.push_back(uid);
        return uids;
    }
};

}  // namespace corvane::testing
