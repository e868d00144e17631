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

    // The column starts over once it has its size and rows.
    property bool pendingStart: true
    function startAtTarget() { pendingStart = true; tryStart() }
    function tryStart() {
        if (!pendingStart || threadList.height <= 0 || threadRows.count === 0) return
        pendingStart = false
        startTimer.restart()
    }
    // After the list's first layout pass: positioning before it is undone by the pass.
    Timer {
        id: startTimer
        interval: 30
        onTriggered: if (threadRows.scrollTarget >= 0) threadList.positionViewAtIndex(threadRows.scrollTarget, ListView.Beginning)
    }
    Component.onCompleted: tryStart()

    ListView {
        id: threadList
        objectName: "threadRows"
        anchors.fill: parent
        model: threadRows
        clip: true
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        onHeightChanged: threadView.tryStart()
        onCountChanged: threadView.tryStart()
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
                }
            }
        }
    }
}
