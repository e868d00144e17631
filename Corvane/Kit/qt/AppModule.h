#pragma once
// The app's modules: code that needs a heavy library (the web engine, the desktop's address books
// and calendars, its event sounds) is built as a module of its own and loaded the first time it is
// used, so a start that doesn't use it neither maps nor relocates that library. Each module gives
// one table of plain function pointers through one exported function.
namespace corvane::AppModule {

// The table `entry` of the module file `file` ("libcorvane_eds_contacts.so") gives: the module is
// looked for beside the program (the build tree), then in the program's installed library folder,
// loaded once and kept. Null, with a warning, when it can't be loaded.
const void* load(const char* file, const char* entry);

// Called with the module's file at every ask of load(), whether it is loaded already or not; none
// at first. Tests see this way when a module is asked for, also in a process that loaded it before.
using AskWatch = void (*)(const char* file);
void watchAsks(AskWatch watch);

template <typename Table>
const Table* load(const char* file, const char* entry) {
    return static_cast<const Table*>(load(file, entry));
}

}  // namespace corvane::AppModule
