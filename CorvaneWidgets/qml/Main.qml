import QtQuick
import QtQuick.Window

// The two small widgets side by side above the large Inbox, on the desktop's window colour.
Window {
    id: root
    required property QtObject board

    visible: true
    title: board.title
    color: palette.window
    width: stack.implicitWidth + 32
    height: stack.implicitHeight + 32
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    SystemPalette { id: palette }

    Column {
        id: stack
        x: 16
        y: 16
        spacing: 24

        Row {
            spacing: 24
            UnreadWidget { objectName: "unreadWidget"; board: root.board; widget: root.board.unread }
            AccountsWidget { objectName: "accountsWidget"; board: root.board; widget: root.board.accounts }
        }
        InboxWidget { objectName: "inboxWidget"; board: root.board; widget: root.board.inbox }
    }
}
