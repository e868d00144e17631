#pragma once
// The kit's Qt Quick Controls style (qml/style/): Fusion, every control that shows a title, a label, a
// tooltip or a placeholder given one that shows it as plain text. Qt's controls read markup by
// default: a folder's, an account's or a profile's name, a subject or a server's answer on a button,
// a menu entry, a check box or a tooltip would be drawn as rich text and load the images it names
// (and one with a relative address crashes Qt's icon label, whose text has no QML context). With
// the style set, `import QtQuick.Controls` gives every view these controls, so none has to remember.
//
// The style's module is in the kit's resources under Qt's own import path, so every engine finds
// it, and the kit's qtquickcontrols2.conf names it for every program that links the kit.

namespace corvane {

struct KitStyle {
    // The style's name, as QQuickStyle knows it.
    static const char* const name;
    // Makes it the process's style over a style the environment names (a desktop session may set
    // QT_QUICK_CONTROLS_STYLE): before any QML that imports the controls is loaded, as Qt reads it
    // once.
    static void install();
};

}  // namespace corvane
