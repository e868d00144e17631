// The chrome the organiser's tab and filter sheets share: a fixed 560 × 420 sheet over the window
// with the title, the editor's form (scrolling inside when it runs long), a hairline and the
// footer row: Delete… (only when the entry can be deleted), the caption on one line, Cancel
// (Escape) and the primary button (Return), enabled only while the entry can be saved. The frame
// closes the sheet only through Cancel; the editor closes it after its own save or delete.
// Usage: OrganizerEditorFrame { title: "New Tab"; saveTitle: "Add Tab"; canSave: ...
//            onSaveRequested: ...; OrganizerFormSection { ... } }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: frame
    property string caption
    property string saveTitle
    property bool canSave: false
    property bool deletable: false
    // The editor's sections, top to bottom.
    default property alias content: form.data
    signal deleteRequested()
    signal saveRequested()

    function dismiss() { close() }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 560
    height: 420
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Theme.alpha("black", Theme.dark ? 0.45 : 0.22) }
    background: Rectangle {
        objectName: "organizerSheet"
        color: Theme.colors.page
        radius: 12
        border.color: Theme.flat.hairlineBorder
        KitShadow { anchors.fill: parent; radius: 12; z: -1 }
    }

    contentItem: FocusScope {
        focus: true
        // Return is the primary button's, wherever the focus is in the form.
        Keys.onReturnPressed: if (frame.canSave) frame.saveRequested()
        Keys.onEnterPressed: if (frame.canSave) frame.saveRequested()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Label {
                textFormat: Text.PlainText
                objectName: "organizerSheetTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 20
                Layout.bottomMargin: 12
                text: frame.title
                elide: Text.ElideRight
                font: Theme.font("title")
                color: Theme.colors.ink
            }

            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    id: form
                    x: 20
                    width: scroller.availableWidth - 40
                    spacing: 14
                }
            }

            HairlineRule { Layout.fillWidth: true }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 8
                TandrelButton {
                    objectName: "organizerDelete"
                    visible: frame.deletable
                    kind: "quiet"
                    text: "Delete…"
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: parent.text
                        font: parent.font
                        color: Theme.colors.alert
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: frame.deleteRequested()
                }
                Label {
                    textFormat: Text.PlainText
                    id: captionText
                    objectName: "organizerCaption"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: frame.caption
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.font("footnote")
                    color: Theme.colors.inkFaint
                    HoverHandler { id: captionHover }
                    ToolTip.visible: captionHover.hovered && frame.caption.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: frame.caption
                }
                Item { Layout.preferredWidth: 8 }
                TandrelButton {
                    objectName: "organizerCancel"
                    kind: "quiet"
                    text: "Cancel"
                    onClicked: frame.dismiss()
                }
                TandrelButton {
                    objectName: "organizerSave"
                    text: frame.saveTitle
                    enabled: frame.canSave
                    onClicked: frame.saveRequested()
                }
            }
        }
    }
}
