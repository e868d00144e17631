#pragma once
// The legacy import found that a mailbox's messages did not all arrive in the store (or lack
// their full-text rows); the whole import was rolled back.
#include <cstdint>
#include <string>

namespace corvane {

struct LegacyImportError {
    std::string mailbox;
    std::int64_t expected = 0;  // distinct messages of the file that should be stored
    std::int64_t found = 0;     // of those, the ones found stored

    std::string description() const;
    friend bool operator==(const LegacyImportError&, const LegacyImportError&) = default;
};

}  // namespace corvane
