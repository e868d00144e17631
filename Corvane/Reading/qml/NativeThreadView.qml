// A conversation as a column of native rows: collapsed messages one line each, expanded ones with
// header and body. Rows are built as they scroll into view; the column starts at the first unread
// message, else the newest.
import QtQuick
import QtQuick.Controls
import Corvane.Kit
import Corvane.Reading

Rectangle {
    id: threadView
    required property var reader
    color: Theme.colors.page

    NativeThreadModel {
        id: threadRows
        reader: threadView.reader
        onOpened: threadView.startAtTarget()
    }

    function startAtTarget() {
        if (threadRows.scrollTarget >= 0)
            Qt.callLater(() => threadList.positionViewAtIndex(threadRows.scrollTarget, ListView.Beginning))
    }
    Component.onCompleted: startAtTarget()

    ListView {
        id: threadList
        objectName: "threadRows"
        anchors.fill: parent
        model: threadRows
        clip: true
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        // At most 720 wide, centred.
        readonly property real columnWidth: Math.min(720, width - 40)

        delegate: Item {
            id: threadMessage
            required property int index
            required property var model
            width: threadList.width
            height: body.height + rule.height
            clip: true
            Behavior on height {
                enabled: !Theme.reduceMotion
                NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
            }

            Loader {
                id: body
                x: (threadList.width - threadList.columnWidth) / 2
                width: threadList.columnWidth
                sourceComponent: threadMessage.model.expanded ? expandedComponent : rowComponent
            }
            HairlineRule {
                id: rule
                x: body.x
                y: body.height
                width: threadList.columnWidth
            }
            Component {
                id: rowComponent
                ThreadRowView {
                    row: threadMessage.model
                    onToggle: (allHeld) => threadRows.toggle(threadMessage.index, allHeld)
                }
            }
            Component {
                id: expandedComponent
                ExpandedThreadMessage {
                    row: threadMessage.model
                    reader: threadView.reader
                    onCollapse: (allHeld) => threadRows.toggle(threadMessage.index, allHeld)
                    onMakeLive: threadRows.makeLive(threadMessage.index)
                    onToggleStar: threadRows.toggleStar(threadMessage.index)
                }
            }
        }
    }
}
