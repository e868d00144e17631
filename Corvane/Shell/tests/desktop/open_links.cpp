// Hands links to the running app over its session-bus interface, as any program on the bus may:
// `open_links FILE` calls app.tandrel.corvane.Application.Open with the file's lines as the URLs.
// The file carries them because a link can be longer than a command line's argument may be.
#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_links FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "can't read %s\n", argv[1]);
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GVariantBuilder urls;
    g_variant_builder_init(&urls, G_VARIANT_TYPE("as"));
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) g_variant_builder_add(&urls, "s", line.c_str());
    GVariant* reply = g_dbus_connection_call_sync(bus, "app.tandrel.corvane", "/app/tandrel/corvane",
                                                  "app.tandrel.corvane.Application", "Open",
                                                  g_variant_new("(as)", &urls), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  60000, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "Open failed: %s\n", error->message);
        return 1;
    }
    g_variant_unref(reply);
    g_object_unref(bus);
    return 0;
}
