import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

// The message window's content (MessageWindowView) is this window itself.
// A message in a window of its own: the window finds and loads the message its route names
// itself, whatever the main window shows, and keeps it. A message in Junk shows as plain text with
// nothing loaded and no links.
ThemedWindow {
    id: window
    objectName: "messageWindow"
    property var route: ({})
    property var store: null
    title: windowModel.title
    width: 780; height: 820
    minimumWidth: 480; minimumHeight: 360
    color: Theme.colors.page

    MessageWindowModel {
        id: windowModel
        route: window.route
        store: window.store
        onCloseRequested: window.close()
        onActionFailed: function(text) { failedAlert.text = text; failedAlert.open() }
    }
    ReaderModel { id: reader; route: window.route; store: window.store; messageWindow: windowModel; dark: Theme.dark; themeID: Theme.publishedThemeID }
    // Closed from the keyboard as compose is.
    closeKeys: [StandardKey.Close]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The toolbar: who sent it on the left, the message's actions on the right.
        Item {
            objectName: "messageWindowToolbar"
            Layout.fillWidth: true
            implicitHeight: 44
            Label {
                textFormat: Text.PlainText
                objectName: "messageWindowSubtitle"
                anchors { left: parent.left; leftMargin: 20; right: actions.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: windowModel.subtitle
                elide: Text.ElideRight
                color: Theme.colors.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            RowLayout {
                id: actions
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                spacing: 4
                ToolbarIconButton {
                    objectName: "messageWindowArchive"; property string text: title; title: "Archive"; symbol: "archivebox"
                    enabled: windowModel.canAct; opacity: enabled ? 1 : 0.4
                    action: () => windowModel.archive()
                }
                ToolbarIconButton {
                    objectName: "messageWindowTrash"; property string text: title; title: "Trash"; symbol: "trash"
                    enabled: windowModel.canAct; opacity: enabled ? 1 : 0.4
                    action: () => windowModel.trash()
                }
                ToolbarIconButton {
                    objectName: "messageWindowStar"
                    property string text: title
                    title: windowModel.flagged ? "Unstar" : "Star"
                    symbol: windowModel.flagged ? "star.slash" : "star"
                    enabled: windowModel.canAct; opacity: enabled ? 1 : 0.4
                    action: () => windowModel.toggleStar()
                }
                Item { implicitWidth: 10 }
                ToolbarIconButton {
                    objectName: "messageWindowReply"; property string text: title; title: "Reply"; symbol: "arrowshape.turn.up.left"
                    enabled: windowModel.canReply; opacity: enabled ? 1 : 0.4
                    action: () => appWindows.openCompose(windowModel.replyFields(false))
                }
                ToolbarIconButton {
                    objectName: "messageWindowReplyAll"; property string text: title; title: "Reply All"; symbol: "arrowshape.turn.up.left.2"
                    enabled: windowModel.canReply; opacity: enabled ? 1 : 0.4
                    action: () => appWindows.openCompose(windowModel.replyFields(true))
                }
            }
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.flat.hairlineBorder }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ReaderView { anchors.fill: parent; reader: reader; role: "message"; visible: windowModel.hasMessage }
            EmptyStateView {
                objectName: "messageWindowFailure"
                anchors.fill: parent
                visible: !windowModel.hasMessage && windowModel.failure.length > 0
                art: "symbol"; artSymbol: "envelope.badge"
                title: "Message unavailable"
                message: window.messageFailure
            }
            LoadingState {
                objectName: "messageWindowLoading"
                anchors.fill: parent
                visible: !windowModel.hasMessage && windowModel.failure.length === 0
                message: "Opening message…"
            }
        }
    }
    readonly property string messageFailure: windowModel.failure

    Dialog {
        id: failedAlert
        objectName: "messageWindowAlert"
        property alias text: failedText.text
        modal: true
        anchors.centerIn: parent
        width: Math.min(400, window.width - 40)
        closePolicy: Popup.CloseOnEscape
        contentItem: RowLayout {
            spacing: 12
            KitSymbol { Layout.alignment: Qt.AlignTop; symbol: "exclamationmark.triangle"; color: Theme.colors.alert; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
            Label { id: failedText; textFormat: Text.PlainText; Layout.fillWidth: true; wrapMode: Text.Wrap; color: Theme.colors.ink; font.family: Theme.fontFamily; font.pixelSize: 13 }
        }
        footer: DialogButtonBox {
            TandrelButton { objectName: "messageWindowAlertOK"; kind: "quiet"; text: "OK"; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
    }
}
