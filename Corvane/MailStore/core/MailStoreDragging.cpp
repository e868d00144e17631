// Dragging rows onto folders: the drag carries only the dragged row ids; the drop turns them back
// into messages through the list as it is shown at that moment. To another program the drag
// hands the messages as .eml files, private copies of what the cache holds.
#include <string_view>

#include "Accounts/MailCache.h"
#include "MailStore/core/AttachmentPreview.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"

namespace corvane {

namespace {

// Writes dragged row ids as one text and reads that text back into messages. dragPayload puts this
// prefix in front of ids separated by newlines, and droppedMessages skips any item that does not
// start with it, so other dropped text is ignored. dragMessageFiles sends the same payload through
// droppedMessages, so a drag to another program resolves rows just as a drop on a folder does.
constexpr std::string_view rowsPrefix = "corvane-rows:";

}  // namespace

std::string MailStore::dragPayload(const std::string& rowID) const {
    std::string payload(rowsPrefix);
    // Dragging a row outside the bulk selection takes that row alone. With a and b selected,
    // dragging c carries c, while dragging a carries "a\nb".
    if (!requests_.bulkSelection.contains(rowID)) return payload + rowID;
    bool first = true;
    for (const auto& id : requests_.bulkSelection) {
        if (!first) payload += '\n';
        payload += id;
        first = false;
    }
    return payload;
}

std::vector<MessageSummary> MailStore::droppedMessages(const std::vector<std::string>& items) {
    const ListRows& rows = computedRows();
    std::vector<MessageThread> taken;
    // Tries an id as a sender group, then as a row's thread, then as a loaded message. An id that
    // matches none of these adds nothing.
    const auto takeID = [&](std::string_view id) {
        if (SenderGroup::isGroupID(id)) {
            if (const SenderGroup* group = rows.group(id))
                for (const auto& thread : group->threads) taken.push_back(threadOf(thread));
            return;
        }
        if (const auto thread = rows.threadContaining(id)) {
            if (conversationView_) {
                taken.push_back(*thread);
                return;
            }
            // Without conversations a row stands for its one message, whatever else is threaded.
            MessageThread single;
            for (const auto& message : thread->messages)
                if (message.id() == id) single.messages.push_back(message);
            taken.push_back(std::move(single));
            return;
        }
        // Reaches messages that are loaded but not in the rows shown now.
        if (auto loaded = loadedSummary(std::string(id))) taken.push_back(MessageThread{{std::move(*loaded)}});
    };
    for (const auto& item : items) {
        if (!item.starts_with(rowsPrefix)) continue;
        std::string_view rest = std::string_view(item).substr(rowsPrefix.size());
        // Takes one id per newline and skips empty pieces: "a\n\nb" gives a and b. The last piece
        // has no newline after it, which ends the loop.
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const auto piece = rest.substr(0, end);
            if (!piece.empty()) takeID(piece);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    return BulkPlan::messages(taken);
}

std::vector<std::filesystem::path> MailStore::dragMessageFiles(const std::string& payload) {
    std::vector<std::filesystem::path> files;
    for (const auto& message : droppedMessages({payload})) {
        const auto where = ref(message);
        // The limit counts files already written, so messages skipped for lack of a cached body do
        // not use it up.
        if (!where || files.size() >= dragFileLimit) continue;
        // A UID identifies a message only together with its mailbox's UIDVALIDITY, so without a
        // known value the cache is not asked.
        const auto validity = uidValidity_.find(*where);
        if (validity == uidValidity_.end()) continue;
        auto raw = cache_->loadBody(where->accountID, message.mailbox, validity->second, message.uid);
        if (!raw) continue;
        MailAttachment file;
        file.id = message.id();
        file.filename = (message.subject.empty() ? std::string("Message") : message.subject.str()) + ".eml";
        file.mimeType = "message/rfc822";
        file.data = std::move(*raw);
        // The separator keeps mailbox and UID apart: without it, mailbox "A" with UID 12 and
        // mailbox "A1" with UID 2 would both end in "A12".
        const std::string key = where->accountID.string() + "/" + message.mailbox + "\x1F" + std::to_string(message.uid);
        if (auto copy = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::drag)) files.push_back(*copy);
    }
    return files;
}

}  // namespace corvane
