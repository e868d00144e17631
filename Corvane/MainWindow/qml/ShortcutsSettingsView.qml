import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The Shortcuts settings: the preset picker with its description, and under Custom one row per
// action whose key cap records a new key when clicked.
ColumnLayout {
    id: pane
    objectName: "shortcutsSettings"
    spacing: 8
    Component.onDestruction: shortcutRecorder.stopRecording()

    // Takes the typed keys while an action records; the rows are rebuilt as keys change, so the
    // capture lives outside them. Losing the focus stores a single pending key.
    Item {
        id: keyCapture
        objectName: "keyCapture"
        width: 0
        height: 0
        Keys.onPressed: (event) => { event.accepted = shortcutRecorder.key(event.key, event.modifiers, event.text) }
        onActiveFocusChanged: if (!activeFocus) shortcutRecorder.commitPending()
        Connections {
            target: shortcutRecorder
            function onChanged() {
                if (shortcutRecorder.recording.length > 0 && !keyCapture.activeFocus) keyCapture.forceActiveFocus()
            }
        }
    }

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
            Repeater {
                model: shortcutRecorder.sections
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 4
                    Label { textFormat: Text.PlainText; text: modelData.title; font: Theme.tokenFont("sectionLabel"); color: Theme.colors.inkFaint }
                    Repeater {
                        model: modelData.rows
                        delegate: ColumnLayout {
                            id: actionRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                KitSymbol { symbol: actionRow.modelData.symbol; size: 13; color: Theme.colors.inkSoft; Layout.preferredWidth: 13; Layout.preferredHeight: 13 }
                                Label { textFormat: Text.PlainText; text: actionRow.modelData.title; color: Theme.colors.ink; Layout.fillWidth: true }
                                AbstractButton {
                                    id: cap
                                    objectName: "keyCap_" + actionRow.modelData.action
                                    focusPolicy: Qt.NoFocus
                                    implicitWidth: Math.max(72, capLabel.implicitWidth + 12)
                                    implicitHeight: 20
                                    Accessible.name: actionRow.modelData.title + " shortcut"
                                    Accessible.description: actionRow.modelData.accessibleDescription
                                    ToolTip.visible: hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: "Click, then type one key or two in a row. Delete clears it; Esc cancels."
                                    hoverEnabled: true
                                    onClicked: shortcutRecorder.click(actionRow.modelData.action)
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
