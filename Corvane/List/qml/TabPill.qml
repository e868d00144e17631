import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Corvane.Kit

// One inbox tab in the tab strip: its title, an optional symbol and its unread count. A radio
// button to a screen reader, which says it chosen or not (a page tab it says without its state; a
// control's role comes from its type, one set in QML doesn't reach it).
T.RadioButton {
    id: pill
    property string title
    property string symbol
    property string badge
    property bool selected: false
    property string help
    hoverEnabled: true
    implicitHeight: 28
    implicitWidth: row.implicitWidth + 22
    // The check carries the state; a click only asks, and the strip keeps one tab chosen.
    checkable: false
    autoExclusive: false
    checked: selected
    Accessible.name: help.length > 0 ? help : title
    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: 600
    ToolTip.text: help
    background: Rectangle {
        radius: 8
        color: pill.selected ? Theme.colors.accentWash : pill.hovered ? Theme.alpha(Theme.colors.ink, 0.06) : "transparent"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.symbol.length > 0
                symbol: pill.symbol
                size: 13
                color: pill.selected ? Theme.colors.accent : Theme.colors.inkSoft
            }
            Label {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: pill.title
                font: Theme.font(pill.selected ? "headline" : "subheadline")
                color: pill.selected ? Theme.colors.accent : Theme.colors.inkSoft
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.badge.length > 0
                radius: height / 2
                height: 17
                width: Math.max(height, badgeText.implicitWidth + 10)
                color: pill.selected ? Theme.colors.accent : Theme.alpha(Theme.colors.ink, 0.12)
                Label {
                    textFormat: Text.PlainText
                    id: badgeText
                    anchors.centerIn: parent
                    text: pill.badge
                    font: Theme.font("caption", true)
                    color: pill.selected ? Theme.colors.page : Theme.colors.inkSoft
                }
            }
        }
    }
}
