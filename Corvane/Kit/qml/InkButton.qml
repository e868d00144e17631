// The ink button style (InkButtonStyle) as a control.
// A text button in ink: `prominent` is a solid accent capsule with white semibold text, otherwise
// accent-coloured text with no background; `symbol` puts a symbol before the title. Pressing dims the whole button to 0.6.
// Usage: InkButton { text: "Retry"; prominent: true; onClicked: retry() }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: control
    property bool prominent: false
    // A symbol before the title; none by default.
    property string symbol: ""

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // Its ring is shaped to it; the window's ring leaves it alone.
    readonly property bool ownFocusRing: true
    leftPadding: prominent ? 12 : 6
    rightPadding: leftPadding
    topPadding: prominent ? 5 : 3
    bottomPadding: topPadding
    opacity: pressed ? 0.6 : 1
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: text
    // One element to a screen reader, and it says when it can't act (Qt Quick's own says every
    // button is enabled).
    AccessibleElement.actions: []

    contentItem: Item {
        implicitWidth: inkRow.implicitWidth
        implicitHeight: inkRow.implicitHeight
        Row {
            id: inkRow
            anchors.centerIn: parent
            spacing: 4
            KitSymbol {
                visible: control.symbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                symbol: control.symbol
                size: 12
                color: inkText.color
            }
            Text {
                id: inkText
                textFormat: Text.PlainText
                objectName: "inkButtonText"
                text: control.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: control.prominent ? Font.DemiBold : Font.Medium
                color: control.prominent ? "white" : Theme.colors.accent
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    // The capsule only for a prominent button; the focus ring for either.
    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: control.prominent
            radius: height / 2
            color: Theme.colors.accent
        }
        Rectangle {
            objectName: "inkFocusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
            visible: control.visualFocus
        }
    }
}
