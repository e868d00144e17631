// What a pane shows when it has nothing to show, centred: optional line art, the title, an
// optional message (wrapped within 320 points) and up to two buttons. A button shows only with
// both its title and its action; the secondary one stands left of the prominent one.
// Usage: EmptyStateView { anchors.fill: parent; art: "tray"; title: "No Messages"
//                         message: "Mail you receive shows here."
//                         actionTitle: "Get Mail"; action: () => store.refresh()
//                         secondaryTitle: "Settings"; secondaryAction: () => openSettings() }
//        art: "", "envelope", "tray", "magnifier" or "symbol" (with artSymbol)
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: empty
    property string art
    property string artSymbol
    property string title
    property string message
    property string actionTitle
    property var action: null
    property string secondaryTitle
    property var secondaryAction: null

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(320, empty.width - 48)
        spacing: 12
        LineArtView {
            visible: empty.art.length > 0
            art: empty.art.length > 0 ? empty.art : "envelope"
            symbol: empty.artSymbol
            size: 56
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 4
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: empty.message.length > 0 ? empty.title + ", " + empty.message : empty.title
            Text {
                textFormat: Text.PlainText
                objectName: "emptyStateTitle"
                text: empty.title
                font: Theme.tokenFont("emptyTitle")
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.lineHeight("title3")
                color: Theme.colors.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "emptyStateMessage"
                visible: empty.message.length > 0
                text: empty.message
                font: Theme.tokenFont("emptyMessage")
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.lineHeight("callout")
                color: Theme.colors.inkSoft
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        Row {
            visible: Blocks.showsButtonRow(empty.actionTitle.length > 0, empty.secondaryTitle.length > 0)
            spacing: 8
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            InkButton {
                objectName: "emptyStateSecondary"
                visible: Blocks.showsButton(empty.secondaryTitle.length > 0, typeof empty.secondaryAction === "function")
                anchors.verticalCenter: parent.verticalCenter
                text: empty.secondaryTitle
                prominent: false
                onClicked: empty.secondaryAction()
            }
            InkButton {
                objectName: "emptyStatePrimary"
                visible: Blocks.showsButton(empty.actionTitle.length > 0, typeof empty.action === "function")
                anchors.verticalCenter: parent.verticalCenter
                text: empty.actionTitle
                prominent: true
                onClicked: empty.action()
            }
        }
    }
}
