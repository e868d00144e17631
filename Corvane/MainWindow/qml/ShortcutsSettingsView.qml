import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The Shortcuts settings: the preset picker with its description, and under Custom one row per
// action whose key cap records a new key when pressed (a click, or Space or Return once Tab has
// reached it).
ColumnLayout {
    id: pane
    objectName: "shortcutsSettings"
    spacing: 8
    Component.onCompleted: shortcutRecorder.viewShown()
    Component.onDestruction: shortcutRecorder.viewGone()

    // What the focused cap now holds ("Recording", the new key) and a refused key's note are said
    // as they change: a screen reader is told of a control's changed name or description only as
    // the object, never its words. Both from one key (a clash's note and the key kept) are said
    // together.
    readonly property string refusal: shortcutRecorder.refusalMessage
    onRefusalChanged: if (refusal.length > 0) capAnnouncer.say(refusal)
    Announcer { id: capAnnouncer; joinsWithin: 1 }

    // The settings search lands on the preset picker and lights it.
    PrefAnchor {
        setting: "shortcutPreset"
        implicitWidth: presetRow.implicitWidth
        implicitHeight: presetRow.implicitHeight
        RowLayout {
            id: presetRow
            Label { text: "Shortcuts"; color: Theme.colors.ink }
            ComboBox {
                objectName: "shortcutPreset"
                accessibleLabel: "Shortcuts"
                model: keymapStore.presetNames
                currentIndex: keymapStore.presetIndex
                onActivated: (index) => shortcutRecorder.selectPreset(index)
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    objectName: "presetChoice"
                    text: modelData
                    width: ListView.view ? ListView.view.width : implicitWidth
                    highlighted: index === keymapStore.presetIndex
                }
                Layout.preferredWidth: 180
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "presetSummary"
        text: keymapStore.presetSummary
        font: Theme.tokenFont("note")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Label {
        text: "Press ? in the main window to see every key."
        font: Theme.tokenFont("note")
        color: Theme.colors.inkFaint
    }

    ScrollView {
        visible: keymapStore.custom
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 160
        clip: true
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: 12
            // By count, the rows read from the recorder as it changes: the rows stay as keys are
            // recorded, and so does the cap that holds the keys.
            Repeater {
                model: shortcutRecorder.sections.length
                delegate: ColumnLayout {
                    id: sectionColumn
                    required property int index
                    readonly property var section: shortcutRecorder.sections[index]
                    Layout.fillWidth: true
                    spacing: 4
                    Label { textFormat: Text.PlainText; text: sectionColumn.section.title; font: Theme.tokenFont("sectionLabel"); color: Theme.colors.inkFaint }
                    Repeater {
                        model: sectionColumn.section.rows.length
                        delegate: ColumnLayout {
                            id: actionRow
                            required property int index
                            readonly property var modelData: sectionColumn.section.rows[index]
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                KitSymbol { symbol: actionRow.modelData.symbol; size: 13; color: Theme.colors.inkSoft; Layout.preferredWidth: 13; Layout.preferredHeight: 13 }
                                Label { textFormat: Text.PlainText; text: actionRow.modelData.title; color: Theme.colors.ink; Layout.fillWidth: true }
                                AbstractButton {
                                    id: cap
                                    objectName: "keyCap_" + actionRow.modelData.action
                                    readonly property bool recording: actionRow.modelData.recording
                                    readonly property string spokenValue: actionRow.modelData.accessibleValue
                                    onSpokenValueChanged: if (activeFocus) capAnnouncer.say(spokenValue)
                                    focusPolicy: Qt.StrongFocus
                                    implicitWidth: Math.max(72, capLabel.implicitWidth + 12)
                                    implicitHeight: 20
                                    Accessible.name: actionRow.modelData.title + " shortcut"
                                    Accessible.description: actionRow.modelData.accessibleDescription
                                    ToolTip.visible: hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: "Click, then type one key or two in a row. Delete clears it; Esc cancels."
                                    hoverEnabled: true
                                    onClicked: shortcutRecorder.click(actionRow.modelData.action)
                                    // While it records, the typed keys go to its capture before
                                    // the window's shortcuts (Escape cancels rather than closing
                                    // the window); Ctrl and Super still reach the menus. Losing
                                    // the focus stores a single pending key.
                                    Keys.onShortcutOverride: (event) => {
                                        event.accepted = cap.recording && !(event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))
                                    }
                                    Keys.forwardTo: [capture]
                                    onActiveFocusChanged: if (!activeFocus && recording) shortcutRecorder.commitPending()
                                    KeyCapture { id: capture; recording: cap.recording }
                                    background: Rectangle {
                                        radius: 5
                                        color: Theme.colors.deep
                                        border.width: 1
                                        border.color: actionRow.modelData.recording ? Theme.colors.accent : Theme.colors.rule
                                    }
                                    contentItem: Label {
                                        textFormat: Text.PlainText
                                        id: capLabel
                                        objectName: "keyCapText"
                                        text: actionRow.modelData.keyCap
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        font.pixelSize: 12
                                        font.weight: Font.Medium
                                        color: actionRow.modelData.recording ? Theme.colors.accent
                                             : actionRow.modelData.hasKey ? Theme.colors.ink : Theme.colors.inkFaint
                                    }
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "keyRefusal"
                                visible: shortcutRecorder.refusalAction === actionRow.modelData.action
                                text: shortcutRecorder.refusalMessage
                                font: Theme.tokenFont("note")
                                color: Theme.colors.alert
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
    }
}
