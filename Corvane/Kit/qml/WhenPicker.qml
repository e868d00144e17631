// Each preset is a WhenPresetRow.
// The moment picker over a WhenPickerModel (`picker`): a field for a typed time with a line that
// says how it reads, the caller's presets as rows (arrow keys move a highlight, Return picks), and
// a date and time set with steppers and the confirm button. `footer` goes into the bottom bar.
// Usage: WhenPicker { picker: model.sendLaterPicker; footer: Component { InkButton { ... } } }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: root
    required property var picker
    property Component footer
    spacing: 8

    // Asked once the panel is on screen, so the first key goes into the field.
    function focusField() { field.forceActiveFocus() }
    // A stepper's new value is said: a screen reader says nothing as a spin box's text changes.
    function stepField(what, amount) {
        root.picker.step(what, amount)
        moveAnnouncer.say([root.picker.customDay, root.picker.customHour, root.picker.customMinute][what])
    }

    TextField {
        id: field
        objectName: "whenField"
        Layout.fillWidth: true
        text: root.picker.text
        placeholderText: "Type a time, like \u201Cfri 3pm\u201D or \u201Cin 2h\u201D"
        font.family: Theme.fontFamily
        font.pixelSize: 13
        Accessible.name: "Type when"
        onTextEdited: root.picker.text = text
        Keys.onDownPressed: root.picker.keyDown()
        Keys.onUpPressed: root.picker.keyUp()
        Keys.onReturnPressed: root.picker.submit()
        Keys.onEnterPressed: root.picker.submit()
    }

    // How the typed text reads.
    RowLayout {
        objectName: "whenFeedback"
        Layout.fillWidth: true
        Layout.preferredHeight: 16
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: root.picker.feedbackText
        readonly property bool warning: root.picker.feedbackKind === "passed" || root.picker.feedbackKind === "unreadable"
        KitSymbol {
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            visible: root.picker.feedbackKind === "passed" || root.picker.feedbackKind === "unreadable"
            symbol: root.picker.feedbackKind === "passed" ? "exclamationmark.circle" : "questionmark.circle"
            size: 11
            color: Theme.colors.alert
        }
        Text {
            textFormat: Text.PlainText
            objectName: "whenFeedbackText"
            text: root.picker.feedbackText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: parent.warning ? Theme.colors.alert
                 : root.picker.feedbackKind === "understood" ? Theme.colors.ink : Theme.colors.inkSoft
            elide: Text.ElideRight
            Layout.maximumWidth: root.width - 60
        }
        KitSymbol {
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            visible: root.picker.feedbackKind === "understood"
            symbol: "checkmark"
            size: 11
            color: Theme.colors.success
            Accessible.ignored: false
            Accessible.name: "understood"
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        Text {
            visible: root.picker.feedbackKind === "understood"
            text: "Return"
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.colors.inkFaint
        }
    }

    // The presets, one row each.
    ColumnLayout {
        visible: root.picker.presets.length > 0
        Layout.fillWidth: true
        spacing: 1
        Repeater {
            model: root.picker.presets
            delegate: AbstractButton {
                id: row
                required property var modelData
                required property int index
                objectName: "whenPreset"
                Layout.fillWidth: true
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                leftPadding: 8
                rightPadding: 8
                topPadding: 5
                bottomPadding: 5
                Accessible.role: Accessible.Button
                Accessible.name: modelData.accessibleName
                Accessible.selected: modelData.highlighted
                onClicked: root.picker.pickPreset(index)
                background: Rectangle {
                    radius: 6
                    color: row.modelData.highlighted || row.hovered ? Theme.alpha(Theme.colors.accent, 0.15) : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 8
                    KitSymbol {
                        symbol: row.modelData.symbol
                        size: 14
                        color: Theme.colors.inkSoft
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "whenPresetTitle"
                        text: row.modelData.title
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.colors.ink
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "whenPresetDetail"
                        text: row.modelData.trailing
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.colors.inkSoft
                    }
                }
            }
        }
    }

    HairlineRule { Layout.fillWidth: true }

    // The date and time steppers, the caller's footer, Cancel and the confirm button.
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Row {
            objectName: "whenSteppers"
            spacing: 2
            Accessible.role: Accessible.StaticText
            Accessible.name: "Time, " + root.picker.customWords
            WhenStepper { objectName: "whenDay"; fieldName: "Day"; text: root.picker.customDay; minimumWidth: 84; onStep: (amount) => root.stepField(0, amount) }
            WhenStepper { objectName: "whenHour"; fieldName: "Hour"; text: root.picker.customHour; minimumWidth: 40; onStep: (amount) => root.stepField(1, amount) }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.inkSoft
            }
            WhenStepper { objectName: "whenMinute"; fieldName: "Minute"; text: root.picker.customMinute; minimumWidth: 30; onStep: (amount) => root.stepField(2, amount) }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Loader { sourceComponent: root.footer; visible: status === Loader.Ready }
        InkButton {
            objectName: "whenCancel"
            visible: root.picker.hasCancel
            text: "Cancel"
            onClicked: root.picker.cancel()
        }
        InkButton {
            objectName: "whenConfirm"
            prominent: true
            text: root.picker.confirmTitle
            enabled: root.picker.canConfirm
            opacity: enabled ? 1 : 0.5
            onClicked: root.picker.confirm()
        }
    }
    Shortcut { sequence: "Escape"; enabled: root.picker.hasCancel && root.visible; onActivated: root.picker.cancel() }
    // Each move of the highlight, said while the field keeps the keys.
    Announcer {
        id: moveAnnouncer
        objectName: "whenMoveAnnouncement"
        Connections {
            target: root.picker
            function onMoved(spoken) { moveAnnouncer.say(spoken) }
        }
    }
}
