/*
 * Resolves a bus address, either the caller's own or the one GIO looks up for the bus type, and
 * connects to it as an authenticated client once the bus types are set up.
 */
#include "Platform/PrivateBusConnection.h"

#include <mutex>

namespace corvane {

void prepareBusTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Taking a class reference runs the type's class set-up right here; call_once makes other
        // callers wait until the whole list is done.
        for (const GType type : {G_TYPE_DBUS_CONNECTION, G_TYPE_DBUS_PROXY, G_TYPE_DBUS_MESSAGE,
                                 G_TYPE_DBUS_AUTH_OBSERVER, G_TYPE_SOCKET, G_TYPE_SOCKET_CLIENT})
            g_type_class_unref(g_type_class_ref(type));
    });
}

std::expected<GDBusConnection*, std::string> openPrivateBusConnection(
    GBusType type, const std::optional<std::string>& address) {
    prepareBusTypes();
    GError* error = nullptr;
    // Both branches give a string owned here, so one g_free serves both. A failed lookup leaves it
    // null with error set, and the connection step is skipped.
    gchar* resolved = address ? g_strdup(address->c_str()) : g_dbus_address_get_for_bus_sync(type, nullptr, &error);
    GDBusConnection* connection = nullptr;
    if (resolved) {
        connection = g_dbus_connection_new_for_address_sync(
            resolved,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(resolved);
    }
    if (!connection) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        return std::unexpected(std::move(message));
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return connection;
}

}  // namespace corvane
