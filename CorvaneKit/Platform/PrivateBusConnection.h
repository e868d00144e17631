#pragma once
// A private connection to a message bus, for the Platform layers that run their own GLib main
// context: its signals are then dispatched on that context only, never on GLib's default one.
// Only Platform's own sources include this (it brings the GIO headers).
#include <gio/gio.h>

#include <expected>
#include <optional>
#include <string>

namespace corvane {

// Opens and authenticates a connection to `address`, or to the bus of `type` when no address is
// given. The connection never ends the process when the bus goes away. The caller owns it
// (g_object_unref). The error is the bus's own sentence.
std::expected<GDBusConnection*, std::string> openPrivateBusConnection(
    GBusType type, const std::optional<std::string>& address = std::nullopt);

// Sets up GIO's bus types once, on one thread, before any layer uses them. The layers start on
// threads of their own at once: GLib registers a type's interfaces under a lock that another
// thread's class set-up (the keyring's proxy) may hold while it waits for that very type, and
// both threads then wait for ever. Every layer calls this before its first bus call.
void prepareBusTypes();

}  // namespace corvane
