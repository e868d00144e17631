#pragma once
// Keeps a compose window's draft from being lost: marks it open while the window shows it, takes
// back a newer copy from the journal when the window appears, journals each change, and when the
// window goes away writes the copy at once (unsaved changes) or drops it (saved or untouched).
// While the app quits every copy stays for the next start. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "MailStore/core/DraftJournalPort.h"
#include "Support/Uuid.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

class DraftJournalStore;

class ComposeDraftSafety {
public:
    // `view` outlives this object (both belong to one window).
    ComposeDraftSafety(std::shared_ptr<DraftJournalStore> journal, ComposeView& view);

    // The window appeared: its draft is open.
    void appeared();
    // The journal's copy of the draft, read when the window appeared: a copy that differs from what
    // the window holds replaces it (attachments with a Content-ID return as inline images). Apply it
    // before the editor is bound, so the window shows what the next autosave writes.
    void restore(const std::optional<DraftJournalPort::Restored>& entry);
    // After any change of the window's state: journals the draft when its content, attachments,
    // send choice or unsaved state changed since the last call.
    void changed();
    // The person chose not to save: the copy goes too.
    void dontSave();
    // The window went away.
    void left();

private:
    struct Key {
        ComposeView::Snapshot snapshot;
        bool needsSave = false;
        DraftJournalPort::SendChoice send;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key key() const;

    std::shared_ptr<DraftJournalStore> journal_;
    ComposeView& view_;
    Uuid id_;
    std::optional<Key> last_;
};

}  // namespace corvane
