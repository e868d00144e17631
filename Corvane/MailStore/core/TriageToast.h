#pragma once
// The toast the main window shows at its foot: a short text, a symbol and, when it can be undone,
// an Undo button.
#include <cstdint>
#include <string>

#include "Support/Uuid.h"

namespace corvane {

struct TriageToast {
    // A toast stays at least this long, whatever the person's undo window, and so does the Undo
    // of what nobody asked for (a tidy).
    static constexpr std::int64_t shortestSeconds = 4;

    Uuid id;
    std::string text;
    std::string symbol;
    bool canUndo = false;

    friend bool operator==(const TriageToast&, const TriageToast&) = default;
};

// The name of what the toast's Undo takes back, from its symbol ("archivebox": "Archive"); one
// generic name for any other symbol. The palette's undo row and the window's Undo item say
// "Undo " followed by it.
std::string undoActionName(const TriageToast& toast);

}  // namespace corvane
