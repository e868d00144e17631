#pragma once
// Whether a key press is meant for the shortcuts at all.
namespace corvane::KeyEventGate {

// True exactly when all five are false:
// - modifierHeld: Ctrl (or Super) is held; the app also counts Alt here, which types no
//   characters on this platform (AltGr does, and is no modifier for this test);
// - editingText: the focused item is an editable text field or view;
// - composingText: an input method holds text not yet committed;
// - sheetOpen: a sheet is attached to the window;
// - modalRunning: a modal window is running.
bool allows(bool modifierHeld, bool editingText, bool composingText, bool sheetOpen, bool modalRunning);

}  // namespace corvane::KeyEventGate
