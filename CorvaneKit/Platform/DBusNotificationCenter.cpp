/*
 * Shows, replaces and withdraws desktop notices over D-Bus, and hands clicks, buttons and typed
 * replies back to the app's handlers. Public calls package their work as jobs for one thread,
 * whose main loop also dispatches the server's signals, so the connection and the notice maps need
 * no lock; only the handlers, set from outside, have one. Posting a notice or taking an action
 * connects on demand, and connecting reads back the notices saved for the same server. An action
 * or reply has its sender checked, then its id is looked up in the maps to find what the handler
 * is told.
 */
#include "Platform/DBusNotificationCenter.h"

#include <gio/gio.h>

#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "Platform/Logger.h"
#include "Support/AtomicFile.h"
#include "Platform/PrivateBusConnection.h"

namespace corvane {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A server that does not answer must not hold the notices behind it for long.
constexpr int kCallTimeoutMs = 5000;
// The action key of a reply field, and its capability.
constexpr const char* kInlineReply = "inline-reply";
// The freedesktop sound theme's name for the arrival of mail.
constexpr const char* kDefaultSound = "message-new-email";
// The state file: the server's unique name and each notice shown (server id, our identifier, link,
// reply action), as GVariant text; the newest this many.
constexpr const char* kStateType = "(sa(usmsms))";
constexpr std::size_t kKeptNotices = 200;

}  // namespace

// The thread starts in the constructor's body, once the members it uses exist. stop() must have
// joined it before destruction, since destroying a joinable std::thread ends the program.
struct DBusNotificationCenter::Impl {
    std::string appName;
    std::filesystem::path stateFile;
    std::string desktopEntry;
    // The unique name of the server this connection posts to; the state file is its.
    std::string serverOwner;
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread thread;

    // Touched only on the thread.
    GDBusConnection* connection = nullptr;
    guint actionSubscription = 0;
    guint closedSubscription = 0;
    guint repliedSubscription = 0;
    // Whether the server reads markup in bodies, once it has said so on this connection. Until
    // then bodies are escaped: a server that could not be asked (none yet) may turn out to read it.
    std::optional<bool> bodyMarkup;
    // Whether the server has reply fields, once asked on this connection.
    std::optional<bool> inlineReply;
    // This map and shownById mirror each other: identifier to the id to replace or close, and id
    // back to what a signal needs. Code that changes one has to keep the other in step, or a click
    // is lost or a dead id is sent as the one to replace.
    std::map<std::string, guint32> idByIdentifier;
    struct Shown {
        std::string identifier;
        std::optional<std::string> link;
        // The reply action shown as a reply field.
        std::optional<std::string> replyAction;
    };
    std::map<guint32, Shown> shownById;

    // Guards the three handlers below: the setters run on callers' threads, the reads on the
    // center's.
    std::mutex handlerLock;
    ActivationHandler handler;
    ActionHandler actionHandler;
    ReplyHandler replyHandler;

    Logger log{"Notifications"};

    Impl(std::string name, std::filesystem::path state, std::string entry)
        : appName(std::move(name)), stateFile(std::move(state)), desktopEntry(std::move(entry)) {
        thread = std::thread([this] {
            // GDBus delivers signals on the context that is the thread's default at the time of
            // subscribing, so this must come before any job can connect.
            g_main_context_push_thread_default(context);
            g_main_loop_run(loop);
            disconnect();
            g_main_context_pop_thread_default(context);
        });
    }

    // Jobs still queued go with the context: their destroy callback deletes them without running
    // the work.
    ~Impl() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // Runs `work` on the thread.
    void post(std::function<void(Impl&)> work) {
        struct Job {
            Impl* impl;
            std::function<void(Impl&)> work;
        };
        // From another thread the job is queued, even if the loop hasn't started yet; from the
        // center's own thread, as when a handler calls add(), it runs at once, before post()
        // returns. The last argument frees the Job whether or not it ran.
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            +[](gpointer data) -> gboolean {
                auto* job = static_cast<Job*>(data);
                job->work(*job->impl);
                return G_SOURCE_REMOVE;
            },
            new Job{this, std::move(work)}, +[](gpointer data) { delete static_cast<Job*>(data); });
    }

    void stop() {
        // The quit has to be a job: g_main_loop_run marks the loop as running on entry, so a
        // direct quit issued before the thread got there would be lost and join() would wait for
        // ever. A thread can't join itself, so a handler mustn't destroy the center.
        post([](Impl& impl) { g_main_loop_quit(impl.loop); });
        thread.join();
    }

    // Ends the subscriptions before the connection goes, as their callbacks hold a bare pointer to
    // this Impl. The maps and the cached capabilities hold only for this connection, so they are
    // emptied too; connect() reads the saved notices back.
    void disconnect() {
        if (!connection) return;
        g_dbus_connection_signal_unsubscribe(connection, actionSubscription);
        g_dbus_connection_signal_unsubscribe(connection, closedSubscription);
        g_dbus_connection_signal_unsubscribe(connection, repliedSubscription);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        connection = nullptr;
        idByIdentifier.clear();
        shownById.clear();
        bodyMarkup.reset();
        inlineReply.reset();
    }

    // A private connection, so that its signals are dispatched on our context only. Tried again
    // at the next notice when the bus was not there.
    bool connect() {
        if (connection && !g_dbus_connection_is_closed(connection)) return true;
        if (connection) disconnect();
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SESSION);
        if (!opened) {
            log.error("no session bus for notices: " + opened.error());
            return false;
        }
        connection = *opened;
        // The callbacks run only from this thread's loop, so none comes between these
        // subscriptions and restore() below: a press that arrives meanwhile finds the saved
        // notices.
        actionSubscription = subscribeToServer<&Impl::activated>("ActionInvoked");
        repliedSubscription = subscribeToServer<&Impl::replied>("NotificationReplied");
        closedSubscription = g_dbus_connection_signal_subscribe(
            connection, kName, kInterface, "NotificationClosed", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
                guint32 id = 0;
                guint32 reason = 0;
                g_variant_get(parameters, "(uu)", &id, &reason);
                static_cast<Impl*>(data)->closed(id);
            },
            this, nullptr);
        // Without an owner the name stays empty, and restore() and persist() then leave the state
        // file alone.
        serverOwner = currentOwner().value_or("");
        restore();
        return true;
    }

    // The notices an earlier run of the app showed on this same server.
    void restore() {
        if (stateFile.empty() || serverOwner.empty()) return;
        gchar* text = nullptr;
        gsize length = 0;
        if (!g_file_get_contents(stateFile.c_str(), &text, &length, nullptr)) return;
        // Parsing against the fixed type makes a damaged or differently shaped file count as none:
        // the result is null and nothing is restored.
        GVariant* state = g_variant_parse(G_VARIANT_TYPE(kStateType), text, text + length, nullptr, nullptr);
        g_free(text);
        if (!state) return;
        const gchar* owner = nullptr;
        GVariantIter* entries = nullptr;
        g_variant_get(state, "(&sa(usmsms))", &owner, &entries);
        // Ids mean something only to the server that gave them: a file saved for :1.40 is passed
        // over when the service is now :1.77.
        if (serverOwner == owner) {
            guint32 id = 0;
            const gchar* identifier = nullptr;
            const gchar* link = nullptr;
            const gchar* reply = nullptr;
            while (g_variant_iter_next(entries, "(u&sm&sm&s)", &id, &identifier, &link, &reply)) {
                // For an id the first entry wins, for an identifier the last. With ids 5 and 8
                // saved in that order under one identifier, both can still be clicked, but the
                // next such notice replaces 8.
                if (shownById.contains(id)) continue;
                shownById[id] = Shown{identifier, link ? std::optional<std::string>(link) : std::nullopt,
                                      reply ? std::optional<std::string>(reply) : std::nullopt};
                idByIdentifier[identifier] = id;
            }
        }
        g_variant_iter_free(entries);
        g_variant_unref(state);
    }

    // Keeps the newest notices shown (the server's ids rise) for the next run.
    void persist() {
        if (stateFile.empty() || serverOwner.empty()) return;
        GVariantBuilder entries;
        g_variant_builder_init(&entries, G_VARIANT_TYPE("a(usmsms)"));
        // The map runs from the lowest id up, so skipping from the front drops the oldest: of 203
        // notices the first 3 are skipped and 200 written. The map itself keeps them all.
        std::size_t skip = shownById.size() > kKeptNotices ? shownById.size() - kKeptNotices : 0;
        for (const auto& [id, shown] : shownById) {
            if (skip > 0) {
                --skip;
                continue;
            }
            g_variant_builder_add(&entries, "(usmsms)", id, shown.identifier.c_str(),
                                  shown.link ? shown.link->c_str() : nullptr,
                                  shown.replyAction ? shown.replyAction->c_str() : nullptr);
        }
        GVariant* state = g_variant_ref_sink(g_variant_new("(sa(usmsms))", serverOwner.c_str(), &entries));
        gchar* text = g_variant_print(state, TRUE);
        if (auto folder = AtomicFile::createFolders(stateFile.parent_path()); !folder) log.error(folder.error());
        if (auto written = AtomicFile::write(stateFile, text); !written) log.error(written.error());
        g_free(text);
        g_variant_unref(state);
    }

    // Whether `sender` is the unique name that owns the notification service now.
    // A signal of the notice server carrying (id, text), handed to `handle`. Any peer can send us a
    // signal that names the service; only its owner counts.
    template <void (Impl::*handle)(guint32, std::string_view)>
    guint subscribeToServer(const gchar* signal) {
        // The member function is a template argument because GDBus takes a plain function pointer,
        // to which only a lambda without captures converts.
        return g_dbus_connection_signal_subscribe(
            connection, kName, kInterface, signal, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
                auto* impl = static_cast<Impl*>(data);
                // Comes before the lookup in `handle`, because isServer() may swap the maps for
                // those of a new server.
                if (sender == nullptr || !impl->isServer(sender)) return;
                guint32 id = 0;
                const gchar* text = nullptr;
                g_variant_get(parameters, "(u&s)", &id, &text);
                (impl->*handle)(id, text);
            },
            this, nullptr);
    }

    std::optional<std::string> currentOwner() {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetNameOwner",
                                                      g_variant_new("(s)", kName), G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            g_error_free(error);
            return std::nullopt;
        }
        const gchar* owner = nullptr;
        g_variant_get(reply, "(&s)", &owner);
        std::optional<std::string> found = owner ? std::optional<std::string>(owner) : std::nullopt;
        g_variant_unref(reply);
        return found;
    }

    // Asks the bus afresh each time, since the service may have changed hands since the last
    // signal. With no owner or no answer in time the sender is refused.
    bool isServer(std::string_view sender) {
        const auto owner = currentOwner();
        if (!owner) return false;
        // A server that came back under a new name numbers its notices anew.
        if (*owner != serverOwner) {
            serverOwner = *owner;
            shownById.clear();
            idByIdentifier.clear();
            // Brings notices back only if the file was saved for this new owner; otherwise the
            // maps stay empty, so an old notice isn't mistaken for a new one with the same number.
            restore();
        }
        return sender == *owner;
    }

    // Nothing when the server could not be asked.
    std::optional<bool> serverHasCapability(std::string_view wanted) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(connection, kName, kPath, kInterface, "GetCapabilities",
                                                      nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                                                      kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            g_error_free(error);
            return std::nullopt;
        }
        bool found = false;
        GVariantIter* capabilities = nullptr;
        const gchar* capability = nullptr;
        g_variant_get(reply, "(as)", &capabilities);
        while (g_variant_iter_next(capabilities, "&s", &capability)) found = found || wanted == capability;
        g_variant_iter_free(capabilities);
        g_variant_unref(reply);
        return found;
    }

    void show(const NotificationRequest& request) {
        if (!connect()) return;
        const auto previous = idByIdentifier.find(request.identifier);
        const guint32 replaces = previous == idByIdentifier.end() ? 0 : previous->second;

        std::string body = bodyText(request);
        // A server that reads markup would otherwise take our senders' and subjects' text as it.
        if (!bodyMarkup) bodyMarkup = serverHasCapability("body-markup");
        // An unanswered query counts as yes, and since the cache then stays empty, the next notice
        // asks again.
        if (bodyMarkup.value_or(true)) {
            gchar* escaped = g_markup_escape_text(body.c_str(), static_cast<gssize>(body.size()));
            body = escaped;
            g_free(escaped);
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", "Open");
        if (request.replyAction && !inlineReply) inlineReply = serverHasCapability(kInlineReply);
        const bool replyField = request.replyAction && inlineReply.value_or(false);
        // Keys and labels alternate in the list. With reply action "reply" and a server that has
        // reply fields, that pair goes out as "inline-reply" and its usual label; activated()
        // turns the key back into "reply".
        for (const auto& [key, label] : request.actions) {
            const bool field = replyField && key == *request.replyAction;
            g_variant_builder_add(&actions, "s", field ? kInlineReply : key.c_str());
            g_variant_builder_add(&actions, "s", label.c_str());
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        if (!request.sound) {
            g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
        } else {
            const std::string& sound = *request.sound == "default" ? std::string(kDefaultSound) : *request.sound;
            g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(sound.c_str()));
        }
        if (!desktopEntry.empty())
            g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktopEntry.c_str()));
        GError* error = nullptr;
        // Waits for the answer, because it carries the id under which signals will come. The -1
        // leaves the expiry to the server. On failure the maps stay as they were, so an earlier
        // notice with this identifier still answers clicks.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, kName, kPath, kInterface, "Notify",
            g_variant_new("(susssasa{sv}i)", appName.c_str(), replaces, "", request.title.c_str(), body.c_str(),
                          &actions, &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            log.error(std::string("posting a notice failed: ") + error->message);
            g_error_free(error);
            return;
        }
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        // The server may answer with another id than the one to replace: asked to replace 7 and
        // answering 9, it has 7 erased here and the identifier pointed to 9.
        if (replaces != 0 && replaces != id) shownById.erase(replaces);
        idByIdentifier[request.identifier] = id;
        shownById[id] = Shown{request.identifier, request.link, replyField ? request.replyAction : std::nullopt};
        persist();
    }

    void withdraw(const std::vector<std::string>& identifiers) {
        // Opens no connection: the maps are filled only while there is one, so without it there is
        // no id to close.
        if (!connection) return;
        for (const auto& identifier : identifiers) {
            const auto found = idByIdentifier.find(identifier);
            if (found == idByIdentifier.end()) continue;
            const guint32 id = found->second;
            // Forgotten before the call and whatever it answers, so the NotificationClosed signal
            // that follows finds nothing left to do.
            idByIdentifier.erase(found);
            shownById.erase(id);
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_sync(connection, kName, kPath, kInterface, "CloseNotification",
                                                          g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                          kCallTimeoutMs, nullptr, &error);
            if (reply) g_variant_unref(reply);
            if (error) g_error_free(error);
        }
        persist();
    }

    // Only ids we posted: the signal goes to every client of the server.
    void activated(guint32 id, std::string_view key) {
        const auto found = shownById.find(id);
        if (found == shownById.end()) return;
        // A reply field pressed without text is the reply action itself.
        if (key == kInlineReply && found->second.replyAction) key = *found->second.replyAction;
        // Buttons go to the action handler under their key; "default", a click on the notice
        // itself, goes to the activation handler with the link, if there is one.
        if (key != "default") {
            const std::string identifier = found->second.identifier;
            ActionHandler call;
            {
                // Copied under the lock but called without it, so a handler may itself set
                // handlers without a deadlock, and a slow one doesn't hold up the setters.
                std::lock_guard hold(handlerLock);
                call = actionHandler;
            }
            if (call) call(identifier, std::string(key));
            return;
        }
        const auto link = found->second.link;
        ActivationHandler call;
        {
            std::lock_guard hold(handlerLock);
            call = handler;
        }
        if (call) call(link);
    }

    void replied(guint32 id, std::string_view text) {
        const auto found = shownById.find(id);
        // Text is taken only for a notice that went out with a reply field, as show() records
        // replyAction for no other.
        if (found == shownById.end() || !found->second.replyAction) return;
        ReplyHandler call;
        {
            std::lock_guard hold(handlerLock);
            call = replyHandler;
        }
        if (call) call(found->second.identifier, *found->second.replyAction, std::string(text));
    }

    void closed(guint32 id) {
        const auto found = shownById.find(id);
        if (found == shownById.end()) return;
        const auto mapped = idByIdentifier.find(found->second.identifier);
        // The identifier may point to a newer notice by now: if it maps to 8 and 5 closes, only
        // the entry for 5 goes.
        if (mapped != idByIdentifier.end() && mapped->second == id) idByIdentifier.erase(mapped);
        shownById.erase(found);
        persist();
    }
};

std::string DBusNotificationCenter::bodyText(const NotificationRequest& request) {
    if (request.subtitle.empty()) return request.body;
    if (request.body.empty()) return request.subtitle;
    // Subtitle "Invoice" and body "Due Friday" give two lines; when either is empty the line break
    // is left out too, so no blank line shows.
    return request.subtitle + "\n" + request.body;
}

DBusNotificationCenter::DBusNotificationCenter(std::string appName, std::filesystem::path stateFile,
                                               std::string desktopEntry)
    : impl_(std::make_unique<Impl>(std::move(appName), std::move(stateFile), std::move(desktopEntry))) {
    // With notices of an earlier run to answer, listen from the start, not from the first notice.
    if (!impl_->stateFile.empty()) impl_->post([](Impl& impl) { (void)impl.connect(); });
}

// Joins the thread while impl_ is still whole, so no job or handler runs once its members start to
// go.
DBusNotificationCenter::~DBusNotificationCenter() { impl_->stop(); }

void DBusNotificationCenter::requestAuthorization() {}

void DBusNotificationCenter::takeAction(std::string caller, std::uint32_t id, std::string actionKey) {
    // The handler is looked up when the job runs, so it should be set before this call: with none
    // set, the action is dropped.
    impl_->post([caller = std::move(caller), id, key = std::move(actionKey)](Impl& impl) {
        if (!impl.connect()) return;
        if (!impl.isServer(caller)) {
            impl.log.error("a notice action from a bus name that is not the notice server was ignored");
            return;
        }
        impl.activated(id, key);
    });
}

void DBusNotificationCenter::add(const NotificationRequest& request) {
    impl_->post([request](Impl& impl) { impl.show(request); });
}

void DBusNotificationCenter::removeDelivered(const std::vector<std::string>& identifiers) {
    impl_->post([identifiers](Impl& impl) { impl.withdraw(identifiers); });
}

void DBusNotificationCenter::setActivationHandler(ActivationHandler handler) {
    // Takes effect from the next click; a call already under way finishes with the handler it
    // copied.
    std::lock_guard hold(impl_->handlerLock);
    impl_->handler = std::move(handler);
}

void DBusNotificationCenter::setActionHandler(ActionHandler handler) {
    std::lock_guard hold(impl_->handlerLock);
    impl_->actionHandler = std::move(handler);
}

void DBusNotificationCenter::setReplyHandler(ReplyHandler handler) {
    std::lock_guard hold(impl_->handlerLock);
    impl_->replyHandler = std::move(handler);
}

}  // namespace corvane
