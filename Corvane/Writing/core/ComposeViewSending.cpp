// Sending from a compose window: the recipient check, the forgotten-attachment check, the hand-off
// to the outbox, and the banner above the send bar. All of it runs in one pass on the main thread,
// so no edit, autosave or second send comes in between the checks and the hand-off.
#include <utility>

#include "Compose/ComposePreflight.h"
#include "MailStore/core/MailStore.h"
#include "Support/Clock.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

void ComposeView::send(bool archive, bool skipAttachmentCheck) {
    error.reset();
    if (sending) return services_.changed();
    services_.flushEditor();
    // A send time that passed while the window was open is picked again: sending it at once would
    // skip the undo window the person expects.
    if (sendAt && *sendAt <= services_.store->environment().clock->now()) {
        showSendLater = true;
        return services_.changed();
    }
    const auto report = ComposePreflight::check(draft.to, draft.cc, draft.bcc);
    if (!report.problems.empty()) {
        showRecipientProblems = true;
        attachmentWarning.reset();
        services_.announce(report.summary().value_or("") + " Nothing was sent.");
        return services_.changed();
    }
    if (!skipAttachmentCheck && !attachmentWarning) {
        if (auto match = forgottenAttachment()) {
            services_.announce("You wrote " + match->phrase +
                               " but nothing is attached. Attach a file, or press " +
                               LinuxWording::spokenKeys("⌘↩") + " to send anyway.");
            attachmentWarning = std::move(match);
            pendingArchive = archive;
            return services_.changed();
        }
    }
    attachmentWarning.reset();
    sending = true;
    ++autosaveRound_;  // a save must not race the send
    auto queued = services_.store->enqueueSend(
        draft, copies(allAttachments()), sendAt,
        followUpDays ? std::optional<std::int64_t>(*followUpDays) : std::nullopt, archive);
    if (!queued) {
        sending = false;
        error = queued.error().errorDescription();
        return services_.changed();
    }
    services_.recordRecentSender(draft.accountID, draft.identityEmail);
    finished = true;
    services_.dismissTemplatePopup();
    services_.dismiss();
}

std::optional<AttachmentMention::Match> ComposeView::forgottenAttachment() const {
    if (!attachments.empty()) return std::nullopt;
    std::string written = services_.authoredText();
    if (text::trimWhitespaceAndNewlines(written).empty()) written = draft.body;
    const auto identity = services_.store ? services_.store->identity(draft) : std::nullopt;
    auto match = AttachmentMention::detect(written, identity ? identity->signature : std::nullopt);
    if (match && match->refersToImage && !inlineImages.empty()) return std::nullopt;
    return match;
}

void ComposeView::editRecipientProblem() {
    const auto report = ComposePreflight::check(draft.to, draft.cc, draft.bcc);
    const auto field = report.problems.empty() ? ComposePreflight::Field::to : report.problems.front().field;
    if (field == ComposePreflight::Field::cc) {
        showCc = true;
        focus = Field::cc;
    } else if (field == ComposePreflight::Field::bcc) {
        showBcc = true;
        focus = Field::bcc;
    } else {
        focus = Field::to;
    }
    services_.changed();
}

std::string ComposeView::recipientProblems(std::string_view field) const {
    if (!showRecipientProblems) return {};
    const auto [text, kind] = field == "cc"    ? std::pair{&draft.cc, ComposePreflight::Field::cc}
                              : field == "bcc" ? std::pair{&draft.bcc, ComposePreflight::Field::bcc}
                                               : std::pair{&draft.to, ComposePreflight::Field::to};
    std::string sentences;
    for (const auto& problem : ComposePreflight::problems(*text, kind)) {
        if (!sentences.empty()) sentences += '\n';
        sentences += problem.message();
    }
    return sentences;
}

std::optional<ComposeView::Banner> ComposeView::banner() const {
    if (attachmentWarning)
        return Banner{Banner::Kind::forgottenAttachment,
                      "You wrote \u201C" + attachmentWarning->phrase + "\u201D but nothing is attached."};
    if (showRecipientProblems) {
        if (auto summary = ComposePreflight::check(draft.to, draft.cc, draft.bcc).summary())
            return Banner{Banner::Kind::recipientProblems, *summary + " Fix it to send."};
    }
    if (error) return Banner{Banner::Kind::error, *error};
    return std::nullopt;
}

}  // namespace corvane
