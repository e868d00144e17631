import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Corvane.Kit

// An on/off chip of the search scope bar: a check while on, its symbol while off, and its title
// unless the row is too narrow for titles.
T.CheckBox {
    id: chip
    property string title
    property string symbol
    property bool showsTitle: true
    property bool isOn: false
    property string help

    hoverEnabled: true
    implicitHeight: 22
    implicitWidth: row.implicitWidth + 16
    // A check box, whose role and state a screen reader says: a control's role comes from its
    // type and its checkable flag (one set in QML doesn't reach it). Its own check carries the
    // state; a click still only asks (isOn), leaving the state as it is.
    checked: isOn
    nextCheckState: function() { return chip.checkState }
    Accessible.name: title
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: help
    background: Rectangle {
        radius: height / 2
        color: chip.isOn ? Theme.colors.accentWash : Theme.alpha(Theme.colors.ink, chip.hovered ? 0.11 : 0.07)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: chip.isOn ? "checkmark" : chip.symbol
                size: 11
                color: chip.isOn ? Theme.colors.accent : Theme.colors.inkSoft
            }
            Label {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.showsTitle
                text: chip.title
                font: Theme.tokenFont("caption")
                color: chip.isOn ? Theme.colors.accent : Theme.colors.inkSoft
            }
        }
    }
}
