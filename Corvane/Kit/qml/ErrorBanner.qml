// The full-width strip that reports a problem ("warning") or a neutral notice ("info"): icon,
// message (wrapping, the banner grows), an optional action button at the trailing edge (with an
// optional second one before it) and a close button when `dismiss` is given. The caller shows and
// removes it.
// Usage: ErrorBanner { Layout.fillWidth: true; message: "The message couldn't be sent."
//                      severity: "warning"; actionTitle: "Retry"; action: () => outbox.retry()
//                      dismiss: () => store.clearError() }
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: banner
    property string message
    property string severity: "warning"   // "warning" or "info"
    property string actionTitle
    property var action: null
    property string secondaryTitle
    property var secondaryAction: null
    property var dismiss: null
    readonly property var look: Blocks.errorBanner(message, severity)

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 16
    color: Theme.alpha(Theme.colors[look.background], look.backgroundOpacity)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: look.label

    HairlineEdge {
        edge: "top"
        color: Theme.colors[banner.look.rule]
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8
        KitSymbol {
            symbol: banner.look.symbol
            size: 11
            color: Theme.colors[banner.look.symbolColor]
            // On the first line, whatever the message's height.
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.max(0, (messageText.fontInfo.pixelSize * 1.2 - 11) / 2)
        }
        Text {
            id: messageText
            objectName: "bannerMessage"
            text: banner.message
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.ink
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
        InkButton {
            objectName: "bannerSecondaryAction"
            visible: Blocks.showsButton(banner.secondaryTitle.length > 0, typeof banner.secondaryAction === "function")
            text: banner.secondaryTitle
            prominent: false
            onClicked: banner.secondaryAction()
            Layout.alignment: Qt.AlignTop
        }
        InkButton {
            objectName: "bannerAction"
            visible: Blocks.showsButton(banner.actionTitle.length > 0, typeof banner.action === "function")
            text: banner.actionTitle
            prominent: false
            onClicked: banner.action()
            Layout.alignment: Qt.AlignTop
        }
        QuietIconButton {
            objectName: "bannerDismiss"
            visible: typeof banner.dismiss === "function"
            symbol: "xmark"
            size: 20
            tint: Theme.colors.inkSoft
            tooltip: "Dismiss"
            Accessible.name: "Dismiss"
            onClicked: banner.dismiss()
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.alignment: Qt.AlignTop
        }
    }
}
