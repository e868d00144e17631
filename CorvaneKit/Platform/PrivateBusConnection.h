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

}  // namespace corvane
