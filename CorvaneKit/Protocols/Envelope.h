#pragma once
// The ENVELOPE item of a FETCH response, decoded: subject and display names through RFC 2047,
// addresses as mailbox "@" host, message ids with their angle brackets. The address fields are
// packed lists (AddressList): a header sync holds one envelope per message.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MIME/AddressList.h"
#include "MIME/MailAddress.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"
#include "Support/Date.h"
#include "Support/HeapOptional.h"

namespace corvane {

struct Envelope {
    std::optional<Date> date;
    std::string subject;
    AddressList from;
    AddressList to;
    AddressList cc;
    AddressList bcc;
    std::optional<std::string> inReplyTo;
    std::optional<std::string> messageID;

    // Sender and Reply-To. A server fills both with From when the message lacks the header, so
    // nearly every envelope carries three copies of one list: a copy equal to From is not kept.
    const AddressList& sender() const { return others_ && !others_->senderIsFrom ? others_->sender : from; }
    const AddressList& replyTo() const {
        return others_ && !others_->replyToIsFrom ? others_->replyTo : from;
    }
    // Set after From: a list equal to From at that moment reads as From from then on.
    void setSender(AddressList addresses);
    void setReplyTo(AddressList addresses);

    Envelope() = default;
    // From the items of the ENVELOPE list: missing trailing items count as NIL, items after the
    // tenth are ignored. Values of the wrong kind give empty or absent fields; never fails.
    explicit Envelope(const std::vector<IMAPValue>& items);
    // The same from a list read without building values.
    static Envelope fromView(const IMAPValueView::List& items);

    // One envelope address list. Entries with fewer than 4 items, or without both mailbox and
    // host, are skipped: so RFC 3501 group markers drop out and group members stay as plain
    // addresses. The source route is not used.
    static std::vector<MailAddress> addresses(const IMAPValue& list);
    static std::vector<MailAddress> addresses(const IMAPValueView& list);

    friend bool operator==(const Envelope& a, const Envelope& b);

private:
    // Sender and Reply-To where one of them differs from From; absent (one pointer, as a header
    // sync keeps an envelope per message) while both read as From.
    struct Others {
        AddressList sender;
        AddressList replyTo;
        bool senderIsFrom = true;
        bool replyToIsFrom = true;
    };
    HeapOptional<Others> others_;

    // Sets one of the two lists (`list`, read as From while `isFrom`); `otherIsFrom` is the
    // other's mark.
    void setOther(AddressList addresses, AddressList Others::*list, bool Others::*isFrom,
                  bool Others::*otherIsFrom);
};

}  // namespace corvane

template <>
struct std::hash<corvane::Envelope> {
    std::size_t operator()(const corvane::Envelope& envelope) const noexcept;
};
