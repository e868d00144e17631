/*
 * A single blocking state is enough to keep a key press from the shortcuts.
 */
#include "Surfaces/KeyEventGate.h"

namespace corvane::KeyEventGate {

bool allows(bool modifierHeld, bool editingText, bool composingText, bool sheetOpen, bool modalRunning) {
    return !modifierHeld && !editingText && !composingText && !sheetOpen && !modalRunning;
}

}  // namespace corvane::KeyEventGate
