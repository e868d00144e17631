/*
 * Turns the store's outbox into display rows and supplies the page's other texts. rows() walks the
 * items in order, looks up the sending account, then settles two linked things: the status chip
 * and the note under the chips. A due message that waits for the helper is handled in rows()
 * itself, because statusChip() sees only the item and the scheduler, not the store. Times are
 * worded by the scheduler, both in the chips and in the Reschedule entries.
 */
#include "MainWindow/core/OutboxPage.h"

#include <fmt/format.h>

#include "Accounts/OutboxItem.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OutboxNotes.h"
#include "Support/LinuxWording.h"
#include "Triage/SendLaterScheduler.h"

namespace corvane {

OutboxPage::Chip OutboxPage::statusChip(const OutboxItem& item, const SendLaterScheduler& scheduler) {
    // The order of these tests decides which state wins: a failure or a send in progress is shown
    // even if the item still carries a retry note, and a retry note hides the scheduled time.
    if (const auto* failed = std::get_if<OutboxItem::Failed>(&item.status))
        return {"Not sent", "exclamationmark.triangle", "alert", failed->reason};
    if (std::holds_alternative<OutboxItem::Sending>(item.status))
        return {"Sending…", "paperplane", "accent", {}};
    if (item.retryNote) return {"Not sent yet", "arrow.clockwise", "inkSoft", *item.retryNote};
    if (item.isScheduled) return {scheduler.label(item.sendAt), "clock", "ink", {}};
    // Only waiting out the undo window.
    return {"Undo window", "arrow.uturn.backward", "inkSoft", {}};
}

std::vector<OutboxPage::Row> OutboxPage::rows(const MailStore& store, const SendLaterScheduler& scheduler) {
    std::vector<Row> rows;
    for (const auto& item : store.books().outbox.items) {
        Row row;
        row.id = item.id;
        row.avatarName = item.to;
        // Stays null when no account has the item's accountID; the row is still made, without a
        // ring colour or the "from" part.
        const MailAccount* account = nullptr;
        for (const auto& candidate : store.accounts())
            if (candidate.id == item.accountID) {
                account = &candidate;
                break;
            }
        if (account) row.ringIndex = store.colorIndex(account->id);
        row.subject = item.subject.empty() ? "(no subject)" : item.subject;
        row.subjectTooltip = item.subject;
        row.recipients = "To " + item.to;
        if (account) row.recipients += " · from " + account->email;
        // A due message the helper owns waits for it, whether or not its note was written yet.
        std::optional<std::string> helperNote;
        // Looks for the helper's wait only on a scheduled item that is due and has no retry note
        // yet; a note already there is shown by statusChip(). Any wait reason other than
        // helperWait is dropped, and the item then gets its ordinary chip.
        if (std::holds_alternative<OutboxItem::Scheduled>(item.status) && !item.retryNote &&
            item.sendAt <= scheduler.now())
            if (const auto reason = store.outboxWaitReason(item); reason == OutboxNotes::helperWait) helperNote = reason;
        if (helperNote) {
            // Same text, symbol and tint as the retry chip in statusChip(), so the row looks alike
            // before and after the note is written. Change the two together.
            row.chips.push_back({"Not sent yet", "arrow.clockwise", "inkSoft", *helperNote});
            row.note = *helperNote;
        } else {
            row.chips.push_back(statusChip(item, scheduler));
        }
        // Follow-up and attachment chips come after the status chip, which is pushed first in both
        // branches above.
        if (item.followUpDays)
            row.chips.push_back(
                {fmt::format("Remind if no reply in {}d", *item.followUpDays), "bell", "accent", {}});
        if (const auto count = item.attachments.size(); count > 0)
            row.chips.push_back(
                {fmt::format("{} attachment{}", count, count == 1 ? "" : "s"), "paperclip", "inkSoft", {}});
        // A send failure takes precedence and replaces a helper note set above. The helperNote
        // branch is empty because its note is already in place; it only keeps the retry note from
        // being considered. While an item is sending, its retry note is left out, as it is in the
        // chip.
        if (const auto failure = OutboxNotes::sendFailure(item)) {
            row.note = *failure;
            row.noteIsFailure = true;
        } else if (helperNote) {
        } else if (item.retryNote && !std::holds_alternative<OutboxItem::Sending>(item.status)) {
            row.note = *item.retryNote;
        }
        row.sending = std::holds_alternative<OutboxItem::Sending>(item.status);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string OutboxPage::headerNote(bool helperEnabled) {
    if (helperEnabled)
        return LinuxWording::localized(
            "Scheduled mail is sent by Corvane's helper, so it goes out on time while this Mac is awake, even "
            "when Corvane is closed. If its time passes while the Mac sleeps, it's sent when it wakes.");
    return LinuxWording::localized(
        "Scheduled mail is sent by Corvane itself, so it goes out only while this Mac is awake and Corvane is "
        "running. If its time passes while Corvane is closed, it's sent at the next launch.");
}

std::string OutboxPage::subtitle(std::size_t count) {
    // The empty string for zero is what makes windowTitle() leave out its middle part.
    // ScreenerPage uses this wording too.
    return count == 0 ? std::string() : fmt::format("{} waiting", count);
}

std::string OutboxPage::windowTitle(std::string_view page, std::string_view subtitle) {
    std::string title(page);
    if (!subtitle.empty()) title += fmt::format(" · {}", subtitle);
    return title + " — Corvane";
}

std::vector<OutboxPage::Choice> OutboxPage::rescheduleChoices(const SendLaterScheduler& scheduler) {
    std::vector<Choice> choices;
    // The date travels with its title, so the entry picked carries the very time its label was
    // made from.
    for (const auto& [option, date] : scheduler.choices())
        choices.push_back({std::string(option.title()) + " — " + scheduler.label(date), date});
    return choices;
}

std::string OutboxPage::discardTitle(const OutboxItem& item) { return "Discard “" + item.subject + "”?"; }

}  // namespace corvane
