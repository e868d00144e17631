import QtQuick
import QtQuick.Controls
import Corvane.Kit

// The small marks before a row's date: with pills off, snoozed, pile, needs reply and labels;
// then pinned, muted, answered, attachments, starred.
Row {
    id: icons
    // The row the marks are for (named apart from it, so that a row's loaded layouts can pass it on).
    required property var line
    readonly property var decor: line.decorations
    readonly property bool marks: !line.listStyle.showsPills
    spacing: 4

    // Pills stand for these unless they are off: most rows never build them.
    readonly property bool hasDecorMarks: marks && (line.snoozedDecor || line.pileDecor.length > 0 || line.needsReplyDecor
                                                     || line.labelCount > 0)
    Loader {
        active: icons.hasDecorMarks
        visible: active
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: Row {
            spacing: 4
            RowIconMark {
                textScale: icons.line.textScale
                objectName: "snoozedMark"
                visible: icons.marks && !!icons.decor.snoozed
                symbol: "moon.zzz.fill"; tip: "Back from snooze"
                color: icons.line.emphasised ? "white" : Theme.colors.snoozed
            }
            RowIconMark {
                textScale: icons.line.textScale
                visible: icons.marks && !!icons.decor.pile
                symbol: icons.decor.pile === "replyLater" ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down"
                tip: icons.decor.pile === "replyLater" ? "Reply Later" : "Set Aside"
                color: icons.line.emphasised ? "white" : icons.decor.pile === "replyLater" ? Theme.colors.replyLater : Theme.colors.setAside
            }
            RowIconMark {
                textScale: icons.line.textScale
                objectName: "needsReplyMark"
                visible: icons.marks && !!icons.decor.needsReply
                symbol: "arrowshape.turn.up.left"; tip: "Needs reply"
                color: icons.line.emphasised ? "white" : Theme.colors.accent
            }
            RowIconMark {
                textScale: icons.line.textScale
                visible: icons.marks && icons.decor.labels !== undefined && icons.decor.labels.length > 0
                symbol: "tag"; tip: icons.decor.labelsTooltip !== undefined ? icons.decor.labelsTooltip : ""
                color: icons.line.emphasised ? "white" : Theme.colors.inkSoft
            }
        }
    }
    // The status icons: pinned, muted, answered, then (below) attachments and starred.
    readonly property real markSize: Math.round(10 * icons.line.textScale)
    Loader {
        active: icons.line.pinned
        visible: active
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: KitSymbol {
            symbol: "pin.fill"; size: icons.markSize
            color: icons.line.emphasised ? "white" : Theme.colors.accent
        }
    }
    Loader {
        active: icons.line.muted
        visible: active
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: KitSymbol { symbol: "bell.slash"; size: icons.markSize; color: icons.line.inkSoft }
    }
    KitSymbol {
        objectName: visible ? "answeredMark" : ""
        visible: icons.line.answered; symbol: "arrowshape.turn.up.left.fill"; size: Math.round(9 * icons.line.textScale)
        anchors.verticalCenter: parent.verticalCenter
        color: icons.line.inkSoft
        Accessible.ignored: true
    }
    // Without chips (or names to put on them) the paperclip tells of attachments; it names them.
    KitSymbol {
        objectName: visible ? "attachmentMark" : ""
        visible: icons.line.attachments && (icons.line.compact || !icons.line.listStyle.showsChips || icons.line.attachmentCount === 0)
        symbol: "paperclip"; size: icons.markSize; color: icons.line.inkSoft
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
        ToolTip.visible: paperclipHover.hovered && icons.line.attachmentCount > 0
        ToolTip.delay: 600
        ToolTip.text: icons.line.attachmentNames.join(", ")
        HoverHandler { id: paperclipHover }
    }
    KitSymbol {
        visible: icons.line.flagged; symbol: "star.fill"; size: icons.markSize
        anchors.verticalCenter: parent.verticalCenter
        color: icons.line.emphasised ? "white" : Theme.colors.flag
    }
}
