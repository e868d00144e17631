#pragma once
// Losing the display (its X server ended, a remote session was cut) quits the app as Ctrl+Q does.
// Qt's X11 plugin would otherwise end the process itself, with exit(1) from inside its event
// handling once it finds the connection broken: the quit's preparation never ran (an edit in a
// compose window since its last save was lost), and the process's threads met its static objects
// being destroyed under them. The plugin asks libxcb whether the connection broke; the program
// answers that question itself (LostDisplay.cpp), and where it is the event handling's, answers
// "not broken" and asks for the quit; the plugin's few Xlib calls (Xlib would exit too, finding
// the connection broken) are left out from then on. The X server is gone either way: nothing more
// is drawn or heard from it, and a window's requests to it come to nothing. One object per process.
#include <functional>

#include <QObject>

namespace corvane {

class LostDisplay : public QObject {
    Q_OBJECT
public:
    explicit LostDisplay(std::function<void()> quit, QObject* parent = nullptr);
    ~LostDisplay() override;

    // libxcb's answer `error` for the connection, to the code at `caller`; what that code is told.
    static int answer(int error, const void* caller);
    // Asks `watcher` for the quit on its thread.
    static void quitFor(LostDisplay* watcher);

private:
    std::function<void()> quit_;
};

}  // namespace corvane
