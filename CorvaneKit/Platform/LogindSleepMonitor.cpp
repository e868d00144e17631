/*
 * Tells a handler when the system is about to sleep and when it has woken, from a worker thread
 * that owns a private bus connection and runs a GLib loop. The handler is stored before the thread
 * starts, and the signal callback reads it under a lock. Cancelling clears the handler first, then
 * ends the loop and joins the thread, which closes the connection on its way out.
 */
#include "Platform/LogindSleepMonitor.h"

#include <gio/gio.h>

#include <mutex>
#include <thread>

#include "Platform/Logger.h"
#include "Platform/PrivateBusConnection.h"

namespace corvane {

namespace {

constexpr const char* kSender = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSignal = "PrepareForSleep";

}  // namespace

struct LogindSleepMonitor::Impl {
    std::optional<std::string> busAddress;
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread thread;

    // Touched only on the thread.
    GDBusConnection* connection = nullptr;
    guint subscription = 0;

    std::mutex handlerLock;
    SleepHandler handler;

    explicit Impl(std::optional<std::string> address) : busAddress(std::move(address)) {}

    // The thread must be joined by now, as it uses both objects; the monitor's destructor sees to
    // that through cancel().
    ~Impl() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    void run() {
        thread = std::thread([this] {
            // GDBus delivers signals to the context that is thread-default at the time of
            // subscribing, so this must precede subscribe().
            g_main_context_push_thread_default(context);
            subscribe();
            g_main_loop_run(loop);
            unsubscribe();
            g_main_context_pop_thread_default(context);
        });
    }

    void stop() {
        if (!thread.joinable()) return;
        // The quit is queued on the loop's context: called directly before g_main_loop_run() it
        // would be lost, while a queued one runs once the loop turns.
        g_main_context_invoke(
            context,
            +[](gpointer data) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(data));
                return G_SOURCE_REMOVE;
            },
            loop);
        thread.join();
    }

    void subscribe() {
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SYSTEM, busAddress);
        // Without a connection the loop still runs, idle, so stop() works the same way.
        if (!opened) {
            Logger("wake").error("no system bus for sleep and wake: " + opened.error());
            return;
        }
        connection = *opened;
        subscription = g_dbus_connection_signal_subscribe(
            connection, kSender, kInterface, kSignal, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
                gboolean sleeping = FALSE;
                g_variant_get(parameters, "(b)", &sleeping);
                auto* impl = static_cast<Impl*>(data);
                // Held during the call, so cancel() waits for a handler in progress. The handler
                // must therefore not call start() or cancel(), which take the same lock.
                std::lock_guard guard(impl->handlerLock);
                if (impl->handler) impl->handler(sleeping != FALSE);
            },
            this, nullptr);
    }

    void unsubscribe() {
        if (!connection) return;
        g_dbus_connection_signal_unsubscribe(connection, subscription);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        connection = nullptr;
    }
};

LogindSleepMonitor::LogindSleepMonitor(std::optional<std::string> busAddress)
    : impl_(std::make_unique<Impl>(std::move(busAddress))) {}

LogindSleepMonitor::~LogindSleepMonitor() { cancel(); }

void LogindSleepMonitor::start(SleepHandler handler) {
    {
        std::lock_guard guard(impl_->handlerLock);
        impl_->handler = std::move(handler);
    }
    // With the thread already running, a further start() only swaps the handler.
    if (!impl_->thread.joinable()) impl_->run();
}

void LogindSleepMonitor::cancel() {
    {
        std::lock_guard guard(impl_->handlerLock);
        impl_->handler = nullptr;
    }
    impl_->stop();
}

}  // namespace corvane
