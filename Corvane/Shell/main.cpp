// Corvane's entry point: the app's one-time start-up, then the Qt application with its windows.
#include "Shell/qt/AppShell.h"

#ifdef CORVANE_VIEWTEST
#include "ViewProbe.h"
#endif

int main(int argc, char** argv) {
#ifdef CORVANE_VIEWTEST
    return corvane::AppShell::run(argc, argv, [] { corvane::viewtest::ViewProbe::startIfRequested(); });
#else
    return corvane::AppShell::run(argc, argv);
#endif
}
