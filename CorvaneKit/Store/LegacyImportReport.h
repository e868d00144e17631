#pragma once
// What one run of the legacy mailbox-cache import did.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane {

struct LegacyImportReport {
    enum class Outcome {
        imported,         // files were processed by this call
        alreadyImported,  // the import mark was present
        nothingToImport,  // no mark and no legacy file
    };

    Outcome outcome = Outcome::nothingToImport;
    std::int64_t mailboxes = 0;                // mailboxes whose messages were imported and verified
    std::int64_t messages = 0;                 // message rows added
    std::vector<std::string> unreadableFiles;  // file names that could not be read or decoded
    // Legacy files deleted. Always 0: the mail cache keeps using its files, so the import only
    // copies them.
    std::int64_t removedFiles = 0;

    friend bool operator==(const LegacyImportReport&, const LegacyImportReport&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LegacyImportReport> {
    std::size_t operator()(const corvane::LegacyImportReport& report) const noexcept;
};
