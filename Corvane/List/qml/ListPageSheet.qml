import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The sheet over the main window that frames a list page (subscriptions or attachments) with a
// Done button. The pages come from their own areas: `pages` maps a page's name to its view's file
// (or a component), which gets the store and an `onReveal` that closes the sheet once a message is
// shown.
Dialog {
    id: sheet
    required property var store
    // "subscriptions" or "attachments"; empty while no page is shown.
    property string page
    property var pages: ({})
    objectName: "listPageSheet"
    modal: true
    padding: 0
    // Over the whole window, not the list's column.
    parent: Overlay.overlay
    anchors.centerIn: parent
    // At least 620 × 480, 720 × 620 when the window has room for it.
    width: Math.max(620, Math.min(720, parent ? parent.width - 40 : 720))
    height: Math.max(480, Math.min(620, parent ? parent.height - 40 : 620))
    closePolicy: Popup.CloseOnEscape
    // Escape closes the popup itself; the page follows, so the next choice opens it again.
    onClosed: page = ""
    onPageChanged: page.length > 0 ? open() : close()

    function dismiss() { page = "" }

    background: Rectangle {
        color: Theme.colors.card
        radius: 12
        border.color: Theme.colors.rule
    }

    contentItem: ColumnLayout {
        spacing: 0
        Loader {
            id: content
            objectName: "listPageContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A page is its view's file name or a component.
            readonly property var view: sheet.page.length > 0 ? (sheet.pages[sheet.page] ?? null) : null
            onViewChanged: showView()
            Component.onCompleted: if (!item) showView()
            function showView() {
                // A view file gets the store as it is made, before its bindings first read it.
                if (typeof view === "string")
                    setSource(view, { store: sheet.store })
                else
                    sourceComponent = view
            }
            onLoaded: {
                if ("store" in item && item.store !== sheet.store) item.store = sheet.store
                if (item.reveal) item.reveal.connect(sheet.dismiss)
            }
        }
        HairlineRule { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Item { Layout.fillWidth: true }
            Button {
                objectName: "listPageDone"
                text: "Done"
                highlighted: true
                onClicked: sheet.dismiss()
            }
        }
    }
}
