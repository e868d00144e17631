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

    RowLayout {
        Label { text: "Shortcuts"; color: Theme.colors.ink }
        ComboBox {
            objectName: "shortcutPreset"
            model: keymapStore.presetNames
            currentIndex: keymapStore.presetIndex
            onActivated: (index) => shortcutRecorder.selectPreset(index)
            Layout.preferredWidth: 180
        }
    }
    Label {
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
                    Label { text: modelData.title; font: Theme.tokenFont("sectionLabel"); color: Theme.colors.inkFaint }
                    Repeater {
                        model: modelData.rows
                        delegate: ColumnLayout {
                            id: actionRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                KitSymbol { symbol: actionRow.modelData.symbol; size: 13; color: Theme.colors.inkSoft }
                                Label { text: actionRow.modelData.title; color: Theme.colors.ink; Layout.fillWidth: true }
                                AbstractButton {
                                    id: cap
                                    objectName: "keyCap_" + actionRow.modelData.action
                                    focusPolicy: Qt.StrongFocus
                                    implicitWidth: Math.max(72, capLabel.implicitWidth + 12)
                                    implicitHeight: 20
                                    Accessible.name: actionRow.modelData.title + " shortcut"
                                    ToolTip.visible: hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: "Click, then type one key or two in a row. Delete clears it; Esc cancels."
                                    hoverEnabled: true
                                    onClicked: {
                                        shortcutRecorder.click(actionRow.modelData.action)
                                        if (shortcutRecorder.recording === actionRow.modelData.action) cap.forceActiveFocus()
                                    }
                                    // While recording here the cap takes the typed keys itself.
                                    Keys.onPressed: (event) => {
                                        if (shortcutRecorder.recording === actionRow.modelData.action)
                                            event.accepted = shortcutRecorder.key(event.key, event.modifiers, event.text)
                                    }
                                    onActiveFocusChanged: if (!activeFocus && shortcutRecorder.recording === actionRow.modelData.action) shortcutRecorder.commitPending()
                                    background: Rectangle {
                                        radius: 5
                                        color: Theme.colors.deep
                                        border.width: 1
                                        border.color: actionRow.modelData.recording ? Theme.colors.accent : Theme.colors.rule
                                    }
                                    contentItem: Label {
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
