#pragma once
// Return and Enter press the button that has the keyboard focus, as Space does: the Linux
// desktop's way. Qt Quick's buttons answer Space only, so a sheet's Return shortcut ran its main
// action even with Cancel or Back focused. One filter on the application covers every button of
// every view (the style's, the kit's and a view's own AbstractButton), and every picker that takes
// no typing (a combo box, whose Return ran the sheet's Continue): on a focused, enabled one Return
// claims the key before any shortcut sees it and is handed to it as Space, so it presses, toggles,
// clicks, opens its list or takes its highlighted entry exactly as Space does. Anywhere else (a
// text field, a list) Return goes on to the view and its default action as before. Space itself,
// on such a button, is claimed the same way, so a window's Space shortcut never takes it.
#include <QObject>

namespace corvane {

class ButtonReturnKey : public QObject {
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace corvane
