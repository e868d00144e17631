#pragma once
// How the app starts other programs: each gets the environment the app was started with
// (StartEnvironment), never the variables the app set for Qt and its web engine since.
class QProcess;
class QUrl;

namespace corvane::StartedPrograms {

// Opens the link the desktop's way (QDesktopServices, whose handlers the app and the test rig
// may install), the program started for it given the start environment.
bool openUrl(const QUrl& url);

// Starts the process, its program and arguments set, as QProcess::start() and startDetached() do.
void start(QProcess& process);
bool startDetached(QProcess& process);

}  // namespace corvane::StartedPrograms
