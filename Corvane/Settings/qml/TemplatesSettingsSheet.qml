// The sheet of the Writing settings' "Edit Templates…": the template list and editor above a
// bar with Done.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    objectName: "templatesSheet"
    title: "Templates"
    required property var store
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 640
    height: 460
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: templatesView.appeared()

    palette.window: Theme.colors.page
    palette.windowText: Theme.colors.ink
    palette.text: Theme.colors.ink
    palette.base: Theme.colors.card
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.colors.ink
    palette.mid: Theme.colors.rule
    palette.highlight: Theme.colors.accent
    palette.placeholderText: Theme.colors.inkFaint

    background: Rectangle {
        color: Theme.colors.page
        radius: 12
        border.width: 1
        border.color: Theme.colors.rule
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        TemplatesSettingsView {
            id: templatesView
            store: sheet.store
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.rule }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Item { Layout.fillWidth: true }
            TandrelButton {
                objectName: "templatesDone"
                kind: "prominent"
                text: "Done"
                onClicked: sheet.close()
            }
        }
    }
    Keys.onReturnPressed: sheet.close()
    Keys.onEnterPressed: sheet.close()
}
