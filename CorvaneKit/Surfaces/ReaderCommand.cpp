/*
 * Maps the reader's commands to their names and back through one table, indexed by the enum value
 * in one direction and scanned for equal text in the other.
 */
#include "Surfaces/ReaderCommand.h"

#include <array>

namespace corvane {

namespace {

struct Entry {
    ReaderCommand value;
    std::string_view raw;
};

// Row order must follow the enum: rawValue() uses the value as an index, so expandAll, which is 2,
// reads the third row.
constexpr std::array<Entry, 4> kEntries{{
    {ReaderCommand::toggleQuoted, "toggleQuoted"},
    {ReaderCommand::toggleMessage, "toggleMessage"},
    {ReaderCommand::expandAll, "expandAll"},
    {ReaderCommand::collapseAll, "collapseAll"},
}};

constexpr std::array<ReaderCommand, 4> kReaderCommandCases{ReaderCommand::toggleQuoted, ReaderCommand::toggleMessage,
                                              ReaderCommand::expandAll, ReaderCommand::collapseAll};

}  // namespace

std::string_view ReaderCommand::rawValue() const { return kEntries[value_].raw; }

std::optional<ReaderCommand> ReaderCommand::fromRawValue(std::string_view text) {
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.value;
    return std::nullopt;
}

std::span<const ReaderCommand> ReaderCommand::allCases() { return kReaderCommandCases; }

}  // namespace corvane
