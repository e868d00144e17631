// One attached file as a small rounded tag: the file type's symbol, the name (cut in the middle
// so the extension stays), a red warning when `risky`, and in the "regular" style the size. Given
// an `action` it is a button that lights up under the pointer and offers a preview.
// Usage: PaperAttachmentChip { name: "Q3 plan.pdf"; byteCount: 48213; style: "regular"
//                              risky: false; selectedRow: false; action: () => preview(0) }
//        byteCount: -1 when unknown.
//        tabStop: false where the chip is a part of an element that takes the keys and offers the
//        preview itself (a list row): the pointer still previews, the keys never stop on it.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: chip
    property string name
    property real byteCount: -1
    property string style: "regular"   // "row" or "regular"
    property bool risky: false
    property bool selectedRow: false
    property var action: null
    property bool tabStop: true
    // Commands a screen reader offers beside the preview (Save, Open), answered by the view.
    property var accessibleActions: []
    signal accessibleActionChosen(string name)
    readonly property bool hasAction: typeof action === "function"
    readonly property bool hovering: hasAction && button.hovered
    readonly property var look: Blocks.attachmentChip(name, byteCount, style, risky)

    implicitWidth: button.implicitWidth
    implicitHeight: look.height
    width: implicitWidth
    height: implicitHeight

    AbstractButton {
        id: button
        anchors.fill: parent
        enabled: chip.hasAction
        hoverEnabled: chip.hasAction
        focusPolicy: chip.hasAction && chip.tabStop ? Qt.TabFocus : Qt.NoFocus
        leftPadding: chip.look.padding
        rightPadding: chip.look.padding
        topPadding: 0
        bottomPadding: 0
        implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
        onClicked: if (chip.hasAction) chip.action()
        ToolTip.visible: chip.hovering
        ToolTip.delay: 600
        ToolTip.text: chip.look.tooltip
        Accessible.role: chip.hasAction ? Accessible.Button : Accessible.StaticText
        Accessible.name: chip.look.label
        Accessible.description: chip.hasAction ? Blocks.attachmentHint() : ""
        // One element, the one that takes the focus; pressed, it previews.
        AccessibleElement.actions: chip.accessibleActions
        AccessibleElement.onActionChosen: (name) => chip.accessibleActionChosen(name)

        background: Rectangle {
            objectName: "attachmentChipFace"
            radius: 6
            color: chip.selectedRow ? Theme.alpha("white", 0.18) : chip.hovering ? Theme.colors.card : Theme.colors.deep
            border.width: 1
            border.color: chip.selectedRow ? Theme.alpha("white", 0.35) : Theme.colors.rule
            antialiasing: true
        }
        contentItem: Row {
            spacing: 4
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: chip.look.symbol
                size: 11
                color: chip.selectedRow ? "white" : Theme.colors.inkSoft
            }
            Text {
                objectName: "attachmentChipName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.look.maximumNameWidth)
                text: chip.name
                // A sender's file name, never read as markup.
                textFormat: Text.PlainText
                font: Theme.tokenFont(chip.style === "regular" ? "note" : "chipText")
                color: chip.selectedRow ? "white" : Theme.colors.ink
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.risky
                symbol: "exclamationmark.triangle.fill"
                size: 11
                color: Theme.colors.alert
            }
            Text {
                textFormat: Text.PlainText
                objectName: "attachmentChipSize"
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.look.showsSize
                text: chip.look.sizeText
                font: Theme.tokenFont("metaDigits")
                color: chip.selectedRow ? Theme.alpha("white", 0.85) : Theme.colors.inkFaint
            }
        }
    }
}
