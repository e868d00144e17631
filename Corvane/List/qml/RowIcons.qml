import QtQuick
import Corvane.Kit

// The small marks before a row's date: pinned, muted, VIP, starred, attachments.
Row {
    required property var row
    spacing: 4
    KitSymbol { visible: parent.row.pinned; symbol: "bookmark"; size: 12; color: parent.row.inkFaint }
    KitSymbol { visible: parent.row.muted; symbol: "bell"; size: 12; color: parent.row.inkFaint; opacity: 0.7 }
    KitSymbol { visible: parent.row.vip; symbol: "star"; size: 12; color: Theme.colors.replyLater }
    KitSymbol { visible: parent.row.flagged; symbol: "flag"; size: 12; color: parent.row.emphasised ? "white" : Theme.colors.flag }
    KitSymbol { visible: parent.row.attachments && !parent.row.controller.showsChips; symbol: "paperclip"; size: 12; color: parent.row.inkFaint }
}
