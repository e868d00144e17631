// A divider of the onboarding: the kit's hairline, or the theme's separator colour at the theme's
// hairline thickness.
import QtQuick
import Corvane.Kit

Rectangle {
    objectName: "onboardingSeparator"
    required property QtObject theme
    readonly property bool themed: theme.separator.a > 0
    implicitHeight: themed ? theme.hairline : Theme.flat.hairline
    color: themed ? theme.separator : Theme.flat.hairlineBorder
    Accessible.ignored: true
}
