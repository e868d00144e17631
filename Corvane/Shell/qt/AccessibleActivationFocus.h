#pragma once
// A window made active tells a screen reader where its keys are once its activation has been told.
// Qt gives the keys back to the window's focused control first and tells the activation after, so
// Orca, which moves to a window as it is activated, ended on the window's frame ("Corvane frame 1
// unfocused dialog") over the control and the sheet around it that it had just said. The focus is
// told again after the activation; nothing changes without a screen reader.
#include <QObject>

class QWindow;

namespace corvane {

class AccessibleActivationFocus : public QObject {
public:
    explicit AccessibleActivationFocus(QObject* application);

private:
    void windowActivated(QWindow* window);
};

}  // namespace corvane
