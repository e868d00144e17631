import QtQuick
import QtQuick.Controls
import Corvane.Kit

// The small marks before a row's date: with pills off, snoozed, pile, needs reply and labels;
// then pinned, muted, VIP, starred, attachments.
Row {
    id: icons
    required property var row
    readonly property var decor: row.decorations
    readonly property bool marks: !row.controller.showsPills
    spacing: 4

    RowIconMark {
        textScale: icons.row.textScale
        objectName: "snoozedMark"
        visible: icons.marks && !!icons.decor.snoozed
        symbol: "moon.zzz.fill"; tip: "Back from snooze"
        color: icons.row.emphasised ? "white" : Theme.colors.snoozed
    }
    RowIconMark {
        textScale: icons.row.textScale
        visible: icons.marks && !!icons.decor.pile
        symbol: icons.decor.pile === "replyLater" ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down"
        tip: icons.decor.pile === "replyLater" ? "Reply Later" : "Set Aside"
        color: icons.row.emphasised ? "white" : icons.decor.pile === "replyLater" ? Theme.colors.replyLater : Theme.colors.setAside
    }
    RowIconMark {
        textScale: icons.row.textScale
        objectName: "needsReplyMark"
        visible: icons.marks && !!icons.decor.needsReply
        symbol: "arrowshape.turn.up.left"; tip: "Needs reply"
        color: icons.row.emphasised ? "white" : Theme.colors.accent
    }
    RowIconMark {
        textScale: icons.row.textScale
        visible: icons.marks && icons.decor.labels !== undefined && icons.decor.labels.length > 0
        symbol: "tag"; tip: icons.decor.labelsTooltip !== undefined ? icons.decor.labelsTooltip : ""
        color: icons.row.emphasised ? "white" : Theme.colors.inkSoft
    }
    // The status icons: pinned, muted, answered, then (below) attachments and starred.
    readonly property real markSize: Math.round(10 * row.textScale)
    KitSymbol {
        visible: icons.row.pinned; symbol: "pin.fill"; size: icons.markSize
        anchors.verticalCenter: parent.verticalCenter
        color: icons.row.emphasised ? "white" : Theme.colors.accent
    }
    KitSymbol {
        visible: icons.row.muted; symbol: "bell.slash"; size: icons.markSize
        anchors.verticalCenter: parent.verticalCenter
        color: icons.row.inkSoft
    }
    KitSymbol {
        visible: icons.row.answered; symbol: "arrowshape.turn.up.left"; size: Math.round(9 * icons.row.textScale)
        anchors.verticalCenter: parent.verticalCenter
        color: icons.row.inkSoft
    }
    // Without chips (or names to put on them) the paperclip tells of attachments.
    KitSymbol {
        visible: icons.row.attachments && (icons.row.compact || !icons.row.controller.showsChips || icons.decor.attachmentNames === undefined || icons.decor.attachmentNames.length === 0)
        symbol: "paperclip"; size: icons.markSize; color: icons.row.inkSoft
        anchors.verticalCenter: parent.verticalCenter
    }
    KitSymbol {
        visible: icons.row.flagged; symbol: "star.fill"; size: icons.markSize
        anchors.verticalCenter: parent.verticalCenter
        color: icons.row.emphasised ? "white" : Theme.colors.flag
    }
}
