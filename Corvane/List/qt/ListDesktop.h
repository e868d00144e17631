#pragma once
// What the desktop says about motion and assistive technology, asked once per process: animations
// switched off in the desktop's settings mean Reduce Motion; a running screen reader turns swipes
// and hover buttons off (every action stays in the row's menu and accessible actions).
namespace corvane::ListDesktop {

bool reduceMotion();
bool screenReaderRunning();

}  // namespace corvane::ListDesktop
