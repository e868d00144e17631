#pragma once
// What the running application does around its windows: launch work, links and search results
// handed to it, and quitting, which waits at most 8 s for the store to finish what it started.
#include <chrono>
#include <functional>
#include <vector>

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace corvane {

class SystemRouter;

class CorvaneAppDelegate : public QObject {
    Q_OBJECT
public:
    // The desktop search provider's activity: a result the user opened, its app link under
    // `searchResultIdentifierKey`.
    static constexpr const char* searchResultActivity = "app.tandrel.corvane.search-result";
    static constexpr const char* searchResultIdentifierKey = "identifier";

    enum class TerminateReply { terminateNow = 1, terminateLater = 2 };

    // Starts the store's quit preparation and calls `done` when it has finished.
    using QuitPreparation = std::function<void(std::function<void()> done)>;

    struct Hooks {
        // The store's quit preparation, or none while no window has created the store.
        std::function<QuitPreparation()> quitPreparation = [] { return QuitPreparation(); };
        // Tells the draft journal the app is quitting: it keeps every copy from then on.
        std::function<void()> draftJournalQuitting = [] {};
        // Starts the last save of every open compose window; the store's preparation waits for it.
        std::function<void()> saveOpenDrafts = [] {};
        // Writes pending draft journal entries to disk before quitting goes on.
        std::function<void()> flushDraftJournal = [] {};
        // Launch work of other parts of the app, in order.
        std::vector<std::function<void()>> willFinishLaunching;
        std::vector<std::function<void()>> didFinishLaunching;
        // Leftover temporary attachment copies: cleared at launch (false) and at quit (true).
        std::function<void(bool now)> clearTemporaryAttachments;
        std::chrono::milliseconds quitWait{8000};
    };

    CorvaneAppDelegate(SystemRouter& router, Hooks hooks, QObject* parent = nullptr);

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // The links are made the store's strings where the router reads them, beside the main loop.
    void openURLs(const QStringList& urls);
    // True when the activity was a search result holding an app link, which is then routed.
    bool continueUserActivity(const QString& activityType, const QVariantMap& userInfo);
    // terminateLater: `reply` runs once, on the main loop, when the store's quit preparation has
    // finished or the wait has run out; terminateNow: it is not called.
    TerminateReply applicationShouldTerminate(std::function<void()> reply);
    void applicationWillTerminate();

    // Set once quitting begins, never reset.
    static bool appIsQuitting();

private:
    void finishQuit();

    SystemRouter& router_;
    Hooks hooks_;
    QTimer quitTimer_;
    std::vector<std::function<void()>> pendingReplies_;
};

}  // namespace corvane
