// The themed modifier (TandrelThemedModifier) with its accent (ThemeAccentModifier); `themeID` is
// the theme-id value (TandrelThemeIDKey) that colours and their fallbacks (TandrelThemeFallback)
// resolve against.
// A window's themed root: its subtree's controls take the theme's accent (the desktop's when the
// theme has none) and views can read the theme id they resolve against. The appearance the theme
// or mode asks for is forced on every window by the kit already. With `onlyIfEnabled`, nothing
// changes while theming is turned off.
import QtQuick
import Corvane.Kit

Item {
    id: root
    property bool onlyIfEnabled: false
    readonly property bool active: !onlyIfEnabled || Theme.themingEnabled
    readonly property string themeID: active ? Theme.publishedThemeID : "system"
    readonly property color accent: active && Theme.tint.valid ? Theme.tint : Theme.systemAccent
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
        palette.highlight: root.accent
    }
}
