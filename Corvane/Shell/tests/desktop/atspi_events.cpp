// What a screen reader hears, for tests: listens on the accessibility bus as Orca does (its events
// registered with the AT-SPI registry, so the apps send them) and appends every object and focus
// event to a log, one JSON object per line, with the role and name its source has at that moment.
//
//   atspi_events A11Y_BUS_ADDRESS LOG_FILE READY_FILE
//
// A line: {"event":"Object:StateChanged","detail":"showing","detail1":1,"role":8,"name":"…",
// "value":"…"} (role: the AT-SPI role number; value: the event's string payload, the new name of a
// name change). READY_FILE is written once the registry has taken the listener.
#include <gio/gio.h>
#include <glib-unix.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::ofstream logFile;
GMainLoop* loop = nullptr;

// The role and name of an event's source, asked of its app as a screen reader asks.
void describe(GDBusConnection* connection, const gchar* sender, const gchar* path, nlohmann::json& entry) {
    GVariant* role = g_dbus_connection_call_sync(connection, sender, path, "org.a11y.atspi.Accessible", "GetRole",
                                                 nullptr, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000,
                                                 nullptr, nullptr);
    if (role) {
        guint32 value = 0;
        g_variant_get(role, "(u)", &value);
        entry["role"] = value;
        g_variant_unref(role);
    }
    GVariant* name = g_dbus_connection_call_sync(
        connection, sender, path, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.atspi.Accessible", "Name"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        2000, nullptr, nullptr);
    if (name) {
        GVariant* inner = nullptr;
        g_variant_get(name, "(v)", &inner);
        if (g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING)) entry["name"] = g_variant_get_string(inner, nullptr);
        g_variant_unref(inner);
        g_variant_unref(name);
    }
}

void onEvent(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
             const gchar* member, GVariant* parameters, gpointer) {
    const std::string from = interface;
    const std::string prefix = "org.a11y.atspi.Event.";
    // (siiv…): the detail, its two numbers and the payload, then the application or properties
    // as the sender's AT-SPI version has it.
    if (from.rfind(prefix, 0) != 0 || g_variant_n_children(parameters) < 4) return;
    GVariant* detail = g_variant_get_child_value(parameters, 0);
    GVariant* detail1 = g_variant_get_child_value(parameters, 1);
    GVariant* payload = g_variant_get_child_value(parameters, 3);
    const bool typed = g_variant_is_of_type(detail, G_VARIANT_TYPE_STRING) &&
                       g_variant_is_of_type(detail1, G_VARIANT_TYPE_INT32) &&
                       g_variant_is_of_type(payload, G_VARIANT_TYPE_VARIANT);
    nlohmann::json entry;
    if (typed) {
        entry = {{"event", from.substr(prefix.size()) + ":" + member},
                 {"detail", g_variant_get_string(detail, nullptr)},
                 {"detail1", g_variant_get_int32(detail1)},
                 {"path", path}};
        GVariant* data = g_variant_get_variant(payload);
        if (g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) entry["value"] = g_variant_get_string(data, nullptr);
        g_variant_unref(data);
    }
    g_variant_unref(detail);
    g_variant_unref(detail1);
    g_variant_unref(payload);
    if (!typed) return;
    describe(connection, sender, path, entry);
    logFile << entry.dump() << '\n';
    logFile.flush();
}

gboolean onTerm(gpointer) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

// The bus went with the session it served: nothing more to hear.
void onClosed(GDBusConnection*, gboolean, GError*, gpointer) { g_main_loop_quit(loop); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: atspi_events A11Y_BUS_ADDRESS LOG_FILE READY_FILE\n";
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        argv[1], static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
        std::cerr << "atspi_events: " << error->message << '\n';
        return 1;
    }
    logFile.open(argv[2], std::ios::app);
    g_dbus_connection_signal_subscribe(connection, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, onEvent, nullptr, nullptr);
    // The kinds Orca listens for; an app sends none of an event kind no one registered.
    for (const char* kind : {"object:state-changed:", "object:property-change:", "object:children-changed:",
                             "object:active-descendant-changed", "object:selection-changed", "object:text-changed:",
                             "focus:", "window:"}) {
        GVariant* done = g_dbus_connection_call_sync(connection, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                                     "org.a11y.atspi.Registry", "RegisterEvent",
                                                     g_variant_new("(s)", kind), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                     5000, nullptr, &error);
        if (!done) {
            std::cerr << "atspi_events: " << error->message << '\n';
            return 1;
        }
        g_variant_unref(done);
    }
    std::ofstream(argv[3]) << "ready\n";
    loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, onTerm, nullptr);
    g_signal_connect(connection, "closed", G_CALLBACK(onClosed), nullptr);
    g_main_loop_run(loop);
    return 0;
}
