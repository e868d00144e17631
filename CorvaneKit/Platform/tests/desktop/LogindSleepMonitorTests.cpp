// The sleep monitor against the desktop fixture's private bus: a stand-in for logind owns its name
// there and sends PrepareForSleep; a look-alike sender is ignored.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <algorithm>
#include <vector>

#include "Platform/LogindSleepMonitor.h"
#include "desktop/DesktopEnv.h"

namespace corvane {
namespace {

GDBusConnection* connectTo(const std::string& address) {
    GError* error = nullptr;
    // The message bus flag makes GLib register with the bus daemon and get a unique name, which
    // RequestName and signal delivery depend on. A failed connection comes back as null with the
    // error already freed, so callers test the pointer.
    auto* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return connection;
}

// True only when the bus answers with code 1; a failed call and any other code both give false.
bool ownName(GDBusConnection* connection, const char* name) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 4u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!reply) {
        if (error) g_error_free(error);
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;
}

void prepareForSleep(GDBusConnection* connection, bool sleeping) {
    g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                  "PrepareForSleep", g_variant_new("(b)", sleeping ? TRUE : FALSE), nullptr);
    // Emitting only queues the signal. The flush blocks until it is written out, so successive
    // calls from the test leave in the order they are made.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

TEST(LogindSleepMonitorTest, ReportsSleepAndWakeFromLogindOnly) {
    const auto env = fixtures::DesktopEnv::load();
    std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> seen;
    LogindSleepMonitor monitor(env.busAddress());
    // The callback runs off the test's thread, so it takes the lock for each change to seen. The
    // objects it captures by reference are declared before the monitor and therefore destroyed
    // after it.
    monitor.start([&](bool goingToSleep) {
        std::lock_guard guard(lock);
        seen.push_back(goingToSleep);
        changed.notify_all();
    });

    GDBusConnection* impostor = connectTo(env.busAddress());
    ASSERT_TRUE(impostor);
    GDBusConnection* logind = connectTo(env.busAddress());
    ASSERT_TRUE(logind);
    ASSERT_TRUE(ownName(logind, "org.freedesktop.login1"));

    // The subscription is made on the monitor's thread: repeat the first signal until it lands.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::unique_lock guard(lock);
    while (seen.empty() && std::chrono::steady_clock::now() < until) {
        // The lock is dropped while sending so that the callback can record a signal in the
        // meantime. The wait below then gives each attempt up to 100 ms.
        guard.unlock();
        prepareForSleep(logind, true);
        guard.lock();
        changed.wait_for(guard, std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(seen.empty());
    // Repeats of the first signal may still arrive; the impostor's "wake" must not.
    guard.unlock();
    // Sent ahead of the real wake: were it accepted, seen would hold two false entries and the
    // count below would be 2.
    prepareForSleep(impostor, false);
    prepareForSleep(logind, false);
    guard.lock();
    changed.wait_for(guard, std::chrono::seconds(5), [&] { return !seen.back(); });
    ASSERT_FALSE(seen.back());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 1);
    // A callback blocked on this lock could not finish while cancel runs, so it is released first.
    guard.unlock();

    monitor.cancel();
    g_object_unref(impostor);
    g_object_unref(logind);
}

}  // namespace
}  // namespace corvane
