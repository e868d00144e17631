// The small caption row above a group of rows, with a trailing accessory (its children). Given
// `isExpanded` (true or false) it is a disclosure control: a chevron that turns down while
// expanded, a click flips `isExpanded`, and an Alt-click calls `toggleAll(newState)` when given
// (the owner then expands or collapses every section) instead.
// Usage: SectionHeader { title: "Favourites"; isExpanded: model.open
//                        onIsExpandedChanged: model.open = isExpanded
//                        toggleAll: state => sections.setAll(state)
//                        CountBadge { count: 3; noun: "unread" } }
import QtQuick
import Corvane.Kit

Item {
    id: header
    property string title
    property var isExpanded: undefined   // true, false, or undefined for a plain caption
    property var toggleAll: null         // function(bool), or null
    default property alias accessory: accessoryHolder.data

    readonly property bool disclosure: isExpanded === true || isExpanded === false

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(22, row.implicitHeight)
    Accessible.role: Accessible.Heading
    Accessible.name: title
    Accessible.description: Blocks.sectionAccessibilityValue(disclosure, isExpanded === true)
    Accessible.onPressAction: toggle()

    function toggle() {
        const t = Blocks.sectionToggle(disclosure, isExpanded === true, typeof toggleAll === "function");
        if (t.kind === "toggleAll") toggleAll(t.state);
        else if (t.kind === "setExpanded") isExpanded = t.state;
    }

    MouseArea {
        anchors.fill: parent
        onClicked: header.toggle()
    }
    Row {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 4
        Text {
            textFormat: Text.PlainText
            id: titleText
            objectName: "sectionHeaderTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - (chevron.visible ? chevron.width + 4 : 0) - 4
                            - accessoryHolder.width - 4)
            text: header.title
            font: Theme.tokenFont("sectionLabel")
            color: Theme.colors.inkFaint
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        KitSymbol {
            id: chevron
            objectName: "sectionChevron"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.disclosure
            symbol: "chevron.right"
            size: 9
            color: Theme.colors.inkFaint
            rotation: header.isExpanded === true ? 90 : 0
            Behavior on rotation {
                enabled: !Theme.reduceMotion
                NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
            }
        }
    }
    Item {
        id: accessoryHolder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
