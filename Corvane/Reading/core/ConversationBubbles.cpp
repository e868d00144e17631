/*
 * Builds one bubble per message of a thread, in the order given, taking sender and date from the
 * parsed message where it has them and text and attachments from the renderer. The day marks come
 * from comparing neighbours, so they are only right when the thread is in date order.
 */
#include "Reading/core/ConversationBubbles.h"

#include <time.h>

#include "MIME/AttachmentSafety.h"
#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderRenderer.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The local calendar day of a date, as year and day of the year.
std::pair<int, int> bubbleCalendarDay(Date date) {
    // The year is part of the result because the day number alone repeats: 1 January is day 0 in
    // every year.
    const std::time_t seconds = corvane::toTimeT(date);
    std::tm out{};
    ::localtime_r(&seconds, &out);
    return {out.tm_year, out.tm_yday};
}

}  // namespace

std::set<std::string> ConversationBubbles::ownAddresses(const std::vector<MailAccount>& accounts) {
    std::set<std::string> out;
    for (const auto& account : accounts) out.insert(text::lowercased(account.email));
    return out;
}

// `own` must hold lowercased addresses, as ownAddresses() returns them, because only the sender's
// side is lowercased here.
std::vector<ConversationBubbles::Bubble> ConversationBubbles::make(const std::vector<OpenMessage>& thread,
                                                                   const std::set<std::string>& own,
                                                                   ReaderRenderer& renderer) {
    std::vector<Bubble> out;
    out.reserve(thread.size());
    for (const auto& message : thread) {
        Bubble bubble;
        bubble.id = message.id();
        // A parsed message decides the sender even when its list is empty; the summary isn't asked
        // then.
        const auto& from = message.parsed ? message.parsed->from : message.summary.from;
        if (from.empty()) {
            bubble.sender = "(no sender)";
        } else {
            const auto& first = from.front();
            bubble.sender = first.shownName();
            bubble.isMine = own.contains(text::lowercased(first.email));
        }
        bubble.date = message.parsed && message.parsed->date ? *message.parsed->date : message.summary.date;
        // `out.back()` is still the previous message, as this bubble is added only at the end of
        // the loop.
        bubble.startsDay = out.empty() || bubbleCalendarDay(out.back().date) != bubbleCalendarDay(bubble.date);
        bubble.text = renderer.plainText(message);
        if (const auto* entry = renderer.entry(message))
            for (const auto& attachment : entry->render.attachments) {
                if (bubble.chips.size() == chipLimit) break;
                bubble.chips.push_back(AttachmentSafety::sanitizedFilename(attachment.filename));
            }
        out.push_back(std::move(bubble));
    }
    return out;
}

}  // namespace corvane
