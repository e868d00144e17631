// Each theme's swatch (ThemeSwatch) is the grid's delegate.
// The appearance section of the settings: the mode (System, Light, Dark), off while the chosen
// theme has a single palette, and one swatch per built-in theme. Every choice applies at once to
// every window; what is enabled, selected and said comes from the theme object.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: section
    spacing: 12

    Text {
        text: qsTr("Appearance")
        font: Theme.font("headline")
        color: Theme.colors.ink
    }

    RowLayout {
        spacing: 12
        Text {
            text: qsTr("Appearance")
            font: Theme.font("body")
            color: Theme.colors.ink
            opacity: Theme.modeEnabled ? 1 : 0.45
        }
        // A segmented picker over the three modes.
        FlatSegmentedPicker {
            objectName: "appearanceModePicker"
            segmentName: "appearanceMode"
            Accessible.name: qsTr("Appearance")
            enabled: Theme.modeEnabled
            opacity: enabled ? 1 : 0.45
            options: Theme.modes
            selection: Theme.mode
            onPicked: (value) => Theme.mode = value
        }
    }

    // Adaptive columns: as many as fit at 104 points or more, sharing the width up to 140 each.
    Grid {
        id: grid
        readonly property int minimumCell: 104
        readonly property int maximumCell: 140
        readonly property real available: Math.max(section.width, minimumCell)
        columns: Math.max(1, Math.floor((available + columnSpacing) / (minimumCell + columnSpacing)))
        readonly property real cellWidth: Math.min(maximumCell, (available - (columns - 1) * columnSpacing) / columns)
        columnSpacing: 10
        rowSpacing: 12
        topPadding: 4
        bottomPadding: 4
        Layout.fillWidth: true
        // Over the count, not the list: the list is made anew at every change of the theme, and
        // swatches made anew would drop the keyboard focus a choice with Space leaves on them.
        Repeater {
            model: Theme.themes.length
            Column {
                id: swatch
                required property int index
                readonly property var modelData: Theme.themes[index]
                objectName: "themeSwatch"
                width: grid.cellWidth
                spacing: 6
                activeFocusOnTab: true
                // Its ring follows the card's corners; the window's ring leaves it to it.
                readonly property bool ownFocusRing: true
                // One theme of several: a screen reader says which is chosen as it says a radio
                // button's state.
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.name
                Accessible.checkable: true
                Accessible.checked: modelData.selected
                Accessible.onPressAction: choose()
                function choose() { Theme.themeID = swatch.modelData.id }
                Keys.onSpacePressed: choose()
                Keys.onReturnPressed: choose()
                Keys.onEnterPressed: choose()
                Rectangle {
                    width: parent.width
                    height: 58
                    radius: 8
                    color: swatch.modelData.background
                    Column {
                        x: 8
                        y: 8
                        spacing: 4
                        Rectangle { width: 34; height: 4; radius: 2; color: Theme.alpha(swatch.modelData.text, 0.85) }
                        Rectangle { width: 48; height: 4; radius: 2; color: Theme.alpha(swatch.modelData.text, 0.4) }
                        Row {
                            spacing: 4
                            Rectangle { width: 30; height: 14; radius: 3; color: swatch.modelData.surface }
                            Rectangle { width: 18; height: 14; radius: 3; color: swatch.modelData.accent }
                        }
                    }
                    Rectangle {
                        objectName: "themeSwatchFocusRing"
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: 11
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
                        visible: swatch.activeFocus
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: "transparent"
                        border.width: swatch.modelData.selected ? 2 : 1
                        border.color: swatch.modelData.selected ? Theme.tokens.accent : Theme.alpha(Theme.colors.ink, 0.12)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "themeName"
                    width: parent.width
                    text: swatch.modelData.name
                    font: Theme.font("caption")
                    color: swatch.modelData.selected ? Theme.colors.ink : Theme.colors.inkSoft
                    elide: Text.ElideRight
                }
                TapHandler { onTapped: swatch.choose() }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "appearanceFooter"
        visible: Theme.footer.length > 0
        text: Theme.footer
        font: Theme.font("caption")
        color: Theme.colors.inkSoft
    }
}
