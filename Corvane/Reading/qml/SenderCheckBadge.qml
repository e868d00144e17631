// Its popover is the sender-check details (SenderCheckDetails).
// The symbol beside the sender that says whether the sender checks passed, failed or could not be
// trusted; a click opens the mailed-by, signed-by and SPF, DKIM and DMARC results.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

AbstractButton {
    id: badge
    objectName: "senderCheckBadge"
    required property var reader
    // The reader's shown message; a header over another message passes its own.
    property var look: reader.senderBadge
    visible: look.symbol !== undefined
    implicitWidth: 18
    implicitHeight: 18
    hoverEnabled: true
    Accessible.name: look.accessibleName || ""
    Accessible.description: look.hint || ""
    ToolTip.visible: hovered && !details.visible
    ToolTip.text: look.tooltip || ""
    onClicked: details.visible ? details.close() : details.open()
    contentItem: KitSymbol {
        symbol: badge.look.symbol || "checkmark.seal"
        color: badge.look.tone === "alert" ? Theme.colors.alert : Theme.colors.inkFaint
        size: 13
    }
    background: null

    Popup {
        id: details
        objectName: "senderCheckDetails"
        y: badge.height + 6
        width: 280
        padding: 16
        background: Rectangle { color: Theme.colors.card; radius: 10; border.color: Theme.flat.hairlineBorder }
        ColumnLayout {
            width: parent.width
            spacing: 8
            RowLayout {
                spacing: 8
                KitSymbol {
                    symbol: badge.look.detailsSymbol || ""
                    color: badge.look.detailsTone === "alert" ? Theme.colors.alert
                         : badge.look.detailsTone === "success" ? Theme.colors.success : Theme.colors.inkSoft
                    size: 16
                }
                Label { textFormat: Text.PlainText; text: badge.look.detailsTitle || ""; color: Theme.colors.ink; font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold }
            }
            Label {
                textFormat: Text.PlainText
                visible: text.length > 0
                Layout.fillWidth: true
                text: badge.look.reason || ""
                wrapMode: Text.Wrap
                color: Theme.colors.inkSoft; font.family: Theme.fontFamily; font.pixelSize: 11
            }
            GridLayout {
                columns: 2
                columnSpacing: 10
                rowSpacing: 4
                Repeater {
                    objectName: "senderCheckRows"
                    // Made as the details open: rows made afresh for every message shown, behind a
                    // closed popup, were each told to a screen reader, among the changes it must
                    // keep up with as a list moves on.
                    model: details.visible ? (badge.look.rows || []).length * 2 : 0
                    Label {
                        textFormat: Text.PlainText
                        required property int index
                        // The look can change (or go) before the repeater drops its labels.
                        readonly property var row: (badge.look.rows || [])[Math.floor(index / 2)] || ({})
                        readonly property bool isLabel: index % 2 === 0
                        Layout.alignment: isLabel ? Qt.AlignRight : Qt.AlignLeft
                        Layout.maximumWidth: isLabel ? 80 : 160
                        text: (isLabel ? row.label : row.value) || ""
                        color: isLabel ? Theme.colors.inkSoft : Theme.colors.ink
                        font.family: Theme.fontFamily; font.pixelSize: 11
                        elide: Text.ElideMiddle
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                visible: text.length > 0
                Layout.fillWidth: true
                text: badge.look.checkedBy || ""
                wrapMode: Text.Wrap
                color: Theme.colors.inkFaint; font.family: Theme.fontFamily; font.pixelSize: 10
            }
        }
    }
}
