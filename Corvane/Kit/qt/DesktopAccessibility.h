#pragma once
// What the desktop says about motion and assistive technology, asked once per process: animations
// switched off in the desktop's settings mean Reduce Motion; a running screen reader (the a11y
// bus's ScreenReaderEnabled, which Orca sets) turns swipes and hover buttons off (every action stays
// in the row's menu and accessible actions) and the web engine's page accessibility on.
namespace corvane::DesktopAccessibility {

bool reduceMotion();
bool screenReaderRunning();

}  // namespace corvane::DesktopAccessibility
