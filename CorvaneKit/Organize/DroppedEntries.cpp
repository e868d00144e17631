#include "Organize/DroppedEntries.h"

#include <fmt/format.h>

namespace corvane {

void DroppedEntries::add(const JsonError& error) {
    ++count_;
    // JsonError names a path and a kind of failure, never a value of the document.
    PersistedFile::log(fmt::format("{}: dropped {}", book_, error.description()));
}

}  // namespace corvane
