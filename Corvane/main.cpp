// Corvane's entry point: the app's one-time start-up, then the Qt application with its windows.
#include "qt/AppShell.h"

int main(int argc, char** argv) { return corvane::AppShell::run(argc, argv); }
