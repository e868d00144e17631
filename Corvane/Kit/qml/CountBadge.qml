// How many of something there are: the number (up to 999, then "999+"), bare or in a tinted
// capsule; nothing at all for 0 or less. Spoken with the true count and `noun` ("1200 unread").
// Usage: CountBadge { count: mailbox.unread; style: "capsule"; emphasized: true
//                     selectedRow: row.selected; noun: "unread" }
import QtQuick
import Corvane.Kit

Item {
    id: badge
    property int count: 0
    property string style: "plain"   // "plain" or "capsule"
    property bool emphasized: false
    property bool selectedRow: false
    property string noun: "unread"
    readonly property var look: Blocks.countBadge(count, emphasized, selectedRow, noun)
    // What it shows: empty, the number or "999+".
    readonly property alias text: label.text
    readonly property bool capsule: style === "capsule"

    visible: look.shown
    implicitWidth: !look.shown ? 0 : capsule ? Math.max(16, label.implicitWidth + 10) : label.implicitWidth
    implicitHeight: !look.shown ? 0 : capsule ? Math.max(15, label.implicitHeight) : label.implicitHeight
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: look.label

    Rectangle {
        anchors.fill: parent
        visible: badge.capsule
        radius: height / 2
        color: badge.selectedRow ? Theme.alpha("white", badge.look.capsuleOpacity)
                                 : Theme.alpha(Theme.colors.ink, badge.look.capsuleOpacity)
    }
    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "countBadgeText"
        anchors.centerIn: parent
        text: badge.look.text
        font: Theme.tokenFont(badge.capsule ? "countSmall" : "count")
        color: badge.look.textColor === "white" ? "white" : Theme.colors[badge.look.textColor]
    }
}
