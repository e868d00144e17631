#pragma once
// The changes made to the outbox file since it was last written whole, kept in "outbox.log"
// beside it so that queueing one message writes and syncs one short line instead of the whole
// outbox. The first line names the whole file the log continues (its size and fingerprint); each
// further line is one change: items put in place of the items with their id (or inserted at
// their place when new) and ids removed. A log that names another file (the whole file was
// written since, with every change in it) is ignored and started afresh by the next change. Only
// complete lines count: a line cut short by a crash is dropped before the next one is appended.
// Readers and writers hold the outbox's change lock (see OutboxStore).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Triage/Outbox.h"

namespace corvane {

class OutboxChangeLog {
public:
    struct Change {
        std::vector<OutboxItem> items;  // each put in place, or inserted at its place in `at`
        std::vector<std::size_t> at;    // the place of each item in the outbox after the change
        std::vector<Uuid> removed;
    };

    // What a log holds for one whole file.
    struct Contents {
        std::vector<Change> changes;
        std::uint64_t length = 0;  // bytes of complete lines, the header included; 0 when ignored
        std::size_t skipped = 0;   // complete lines that could not be read
    };

    // The outbox file's name with ".log" for ".json", beside it.
    static std::filesystem::path beside(const std::filesystem::path& outboxFile);

    // The fingerprint of a whole file's bytes that the log's header names.
    static std::uint64_t fingerprint(std::string_view bytes);

    // The change that gives `after` from `before` when applied; nothing when no such change does
    // (items reordered, an id listed twice), and the whole file is written instead.
    static std::optional<Change> between(const Outbox& before, const Outbox& after);
    static void apply(const Change& change, Outbox& outbox);

    // The changes logged for the whole file with these bytes; none when the log is missing,
    // unreadable or continues another file.
    static Contents read(const std::filesystem::path& log, std::string_view wholeFile);

    // One change as its line (newline included); `texts` receives each item's JSON text as a
    // whole file writes it. Nothing when an item can't be encoded.
    static std::optional<std::string> encode(const Change& change, std::vector<std::string>& texts);

    // Appends the line after the first `length` bytes of the log (dropping what follows them),
    // starting the log with its header when `length` is 0, and syncs it. Gives the log's new
    // length.
    static std::expected<std::uint64_t, std::string> append(const std::filesystem::path& log, std::uint64_t length,
                                                            std::uint64_t wholeSize, std::uint64_t wholeFingerprint,
                                                            std::string_view line);

    // Removes the log once the whole file holds its changes; a failure leaves a log that names
    // the old file, which is ignored.
    static void remove(const std::filesystem::path& log);
};

}  // namespace corvane
