#pragma once
// The process's one store, built the first time a window needs it, with everything it runs
// through: the Qt main loop as its main executor, a background pool for the message stores, the
// system clock, the shared settings, the keyring and the desktop hook-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace corvane {

class DefaultsDomain;
class DraftJournalStore;
class DesktopSearchIndex;
class MailStore;
class OwnerLock;
class StoreObject;

class AppStore {
public:
    struct Options {
        std::shared_ptr<DefaultsDomain> defaults;
        // The outbox owner lock the app took at start; the store writes the outbox only under it.
        std::shared_ptr<OwnerLock> ownerLock;
        // The unread count for the panel icon, or none.
        std::function<void(std::optional<std::string>)> onBadge;
        std::function<bool()> noticesServed;
        // The records desktop search answers from, filled by the store's search feed.
        std::shared_ptr<DesktopSearchIndex> searchIndex;
        // A notice was clicked: its app link, or none to show the app. On the notice service's thread.
        std::function<void(const std::optional<std::string>& link)> onNoticeClicked;
    };

    // `receiver` lives on the Qt main thread for as long as the store.
    AppStore(QObject* receiver, Options options);
    ~AppStore();

    bool exists() const { return static_cast<bool>(object_); }
    // Builds the store on first use.
    StoreObject& object();
    // The store's quit preparation: waiting removals and undo-send messages are carried out and
    // everything it holds is saved before the app ends; `done` runs on the main loop. The store's
    // background work still pending at destruction is abandoned.
    void finishBeforeQuit(std::function<void()> done);
    // The drafts' journal, made with the store.
    std::shared_ptr<DraftJournalStore> journal() const;
    // Quitting: from now on the journal keeps every copy for the next start, saved or not.
    void setDraftJournalQuitting();
    // Every journaled draft written now.
    void flushDraftJournal();
    // A notice's button handed to the app by the desktop (`caller`: who asked), as if pressed on
    // the notice: the store acts on it once ready. Builds the store when there is none yet.
    void takeNoticeAction(const std::string& caller, std::uint32_t noticeID, const std::string& action);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    Options options_;
    std::unique_ptr<StoreObject> object_;
};

}  // namespace corvane
