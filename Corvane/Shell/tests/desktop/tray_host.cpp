// A stand-in for the desktop's tray, for tests: owns org.kde.StatusNotifierWatcher on the session
// bus, says a host is registered (so Qt puts its tray icons there), keeps the items that register
// and, told through its own test interface, does what a person's click on the panel does.
//
//   tray_host READY_FILE        (the session bus comes from DBUS_SESSION_BUS_ADDRESS)
//
// READY_FILE is written once the name is owned. Test interface (object /StatusNotifierWatcher,
// interface app.tandrel.corvane.TrayHost):
//   Activate()                a left click on the newest item's icon
//   ClickMenuItem(s label)    opens the newest item's menu and clicks the entry with that label
//   Items() -> as             the registered items, "<bus name><object path>"
#include <gio/gio.h>
#include <glib-unix.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/BusService.h"

namespace {

constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="app.tandrel.corvane.TrayHost">
    <method name="Activate"/>
    <method name="ClickMenuItem"><arg type="s" name="label" direction="in"/></method>
    <method name="Items"><arg type="as" name="items" direction="out"/></method>
  </interface>
</node>)XML";

constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

struct Item {
    std::string bus;
    std::string path;
};

std::vector<Item> items;
GMainLoop* loop = nullptr;

// A dbusmenu label without its mnemonic marks.
std::string plainLabel(std::string label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '_' && i + 1 < label.size() && label[i + 1] != '_') continue;
        out += label[i];
    }
    return out;
}

// The id of the entry labelled `label` in a dbusmenu layout node (ia{sv}av), or -1.
gint32 findEntry(GVariant* node, const std::string& label) {
    gint32 id = 0;
    GVariant* properties = nullptr;
    GVariant* children = nullptr;
    g_variant_get(node, "(i@a{sv}@av)", &id, &properties, &children);
    gint32 found = -1;
    const gchar* text = nullptr;
    if (g_variant_lookup(properties, "label", "&s", &text) && plainLabel(text) == label) found = id;
    GVariantIter iter;
    g_variant_iter_init(&iter, children);
    GVariant* child = nullptr;
    while (found < 0 && g_variant_iter_next(&iter, "v", &child)) {
        found = findEntry(child, label);
        g_variant_unref(child);
    }
    g_variant_unref(properties);
    g_variant_unref(children);
    return found;
}

// Calls a method of the newest item; the reply, or null with `error` set.
GVariant* callItem(GDBusConnection* connection, const std::string& path, const char* interface, const char* method,
                   GVariant* parameters, GError** error) {
    const auto& item = items.back();
    return g_dbus_connection_call_sync(connection, item.bus.c_str(), path.c_str(), interface, method, parameters,
                                       nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, error);
}

void clickMenuItem(GDBusConnection* connection, const std::string& label, GError** error) {
    GVariant* menuProperty = callItem(connection, items.back().path, "org.freedesktop.DBus.Properties", "Get",
                                      g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"), error);
    if (!menuProperty) return;
    GVariant* menuValue = nullptr;
    g_variant_get(menuProperty, "(v)", &menuValue);
    const std::string menu = g_variant_get_string(menuValue, nullptr);
    g_variant_unref(menuValue);
    g_variant_unref(menuProperty);

    // As a panel does: the menu is about to show, then its layout is read.
    if (GVariant* shown = callItem(connection, menu, "com.canonical.dbusmenu", "AboutToShow", g_variant_new("(i)", 0),
                                   nullptr)) {
        g_variant_unref(shown);
    }
    const gchar* noProperties[] = {nullptr};
    GVariant* layout = callItem(connection, menu, "com.canonical.dbusmenu", "GetLayout",
                                g_variant_new("(ii^as)", 0, -1, noProperties), error);
    if (!layout) return;
    guint32 revision = 0;
    GVariant* root = nullptr;
    g_variant_get(layout, "(u@(ia{sv}av))", &revision, &root);
    const gint32 entry = findEntry(root, label);
    g_variant_unref(root);
    g_variant_unref(layout);
    if (entry < 0) {
        g_set_error(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no menu entry \"%s\"", label.c_str());
        return;
    }
    GVariant* clicked = callItem(connection, menu, "com.canonical.dbusmenu", "Event",
                                 g_variant_new("(isvu)", entry, "clicked", g_variant_new_int32(0), 0u), error);
    if (clicked) g_variant_unref(clicked);
}

void onMethodCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "RegisterStatusNotifierItem") {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        // The argument is the item's bus name, or an object path on the caller's connection.
        Item item = service[0] == '/' ? Item{sender, service} : Item{service, "/StatusNotifierItem"};
        items.push_back(item);
        g_dbus_connection_emit_signal(connection, nullptr, kPath, kWatcher, "StatusNotifierItemRegistered",
                                      g_variant_new("(s)", (item.bus + item.path).c_str()), nullptr);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    if (name == "RegisterStatusNotifierHost") {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    if (name == "Items") {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
        for (const auto& item : items) g_variant_builder_add(&builder, "s", (item.bus + item.path).c_str());
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &builder));
        return;
    }
    if (items.empty()) {
        g_dbus_method_invocation_return_dbus_error(invocation, "app.tandrel.corvane.TrayHost.NoItem",
                                                   "no tray item is registered");
        return;
    }
    GError* error = nullptr;
    if (name == "Activate") {
        if (GVariant* reply = callItem(connection, items.back().path, "org.kde.StatusNotifierItem", "Activate",
                                       g_variant_new("(ii)", 0, 0), &error)) {
            g_variant_unref(reply);
        }
    } else if (name == "ClickMenuItem") {
        const gchar* label = nullptr;
        g_variant_get(parameters, "(&s)", &label);
        clickMenuItem(connection, label, &error);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
        return;
    }
    if (error) {
        g_dbus_method_invocation_return_gerror(invocation, error);
        g_error_free(error);
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
                        gpointer) {
    const std::string name = property;
    if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (name == "ProtocolVersion") return g_variant_new_int32(0);
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
    for (const auto& item : items) g_variant_builder_add(&builder, "s", (item.bus + item.path).c_str());
    return g_variant_builder_end(&builder);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tray_host READY_FILE\n";
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!connection) {
        std::cerr << "tray_host: " << error->message << '\n';
        return 1;
    }
    static const GDBusInterfaceVTable vtable{onMethodCall, onGetProperty, nullptr, {}};
    if (!corvane::desktop::publishAndOwnName(connection, kIntrospection, kPath, &vtable, kWatcher, "tray_host")) return 1;
    std::ofstream(argv[1]) << "ready\n";
    loop = g_main_loop_new(nullptr, FALSE);
    // The bus going away ends the host.
    g_signal_connect(connection, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer) {
                         g_main_loop_quit(loop);
                     }),
                     nullptr);
    g_unix_signal_add(SIGTERM, +[](gpointer) -> gboolean {
        g_main_loop_quit(loop);
        return G_SOURCE_REMOVE;
    }, nullptr);
    g_main_loop_run(loop);
    return 0;
}
