// An account's heading in the Accounts section: avatar, title, and a status line when the account
// has something to say ("Needs password" in red, "Paused" in faint ink, ...).
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: label
    property string title
    property string initials
    property string badgeSymbol
    property string badgeEmoji
    property string badgeLabel
    property color tint
    property bool attention: false
    property string statusLabel
    property string statusSymbol
    property string statusHelp
    property bool statusActs: false
    property string trailingSymbol
    property int count: 0
    property bool prominent: false
    signal statusClicked()
    spacing: 8

    AccountIdentityAvatar {
        size: 20
        initials: label.initials
        tint: label.tint
        mark: label.attention ? "attention" : ""
        badgeSymbol: label.badgeSymbol
        badgeEmoji: label.badgeEmoji
    }
    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true
        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "accountHeading"
                text: label.title
                elide: Text.ElideMiddle
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: label.prominent ? "white" : Theme.colors.ink
                // Beside a badge the title gives way to it; alone it takes the row.
                Layout.fillWidth: !badgeText.visible
                Layout.maximumWidth: badgeText.visible ? Math.max(24, label.width - badgeText.implicitWidth - 80) : Number.POSITIVE_INFINITY
            }
            Text {
                id: badgeText
                textFormat: Text.PlainText
                objectName: "accountBadgeLabel"
                visible: label.badgeLabel.length > 0
                text: label.badgeLabel
                font: Theme.font("caption")
                color: label.prominent ? Qt.rgba(1, 1, 1, 0.85) : label.tint
                Accessible.ignored: true
            }
            Item { visible: badgeText.visible; Layout.fillWidth: true }
        }
        RowLayout {
            visible: label.statusLabel.length > 0
            spacing: 3
            readonly property color statusInk: label.prominent ? Qt.rgba(1, 1, 1, 0.9)
                                                : label.attention ? Theme.colors.alert : Theme.colors.inkFaint
            SidebarSymbol {
                visible: label.statusSymbol.length > 0
                symbol: label.statusSymbol
                size: 10
                color: parent.statusInk
            }
            Text {
                textFormat: Text.PlainText
                objectName: "accountStatus"
                text: label.statusLabel
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: parent.statusInk
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            HoverHandler { id: statusHover; enabled: label.statusActs; cursorShape: Qt.PointingHandCursor }
            TapHandler { enabled: label.statusActs; onTapped: label.statusClicked() }
        }
    }
    SidebarSymbol {
        visible: label.trailingSymbol.length > 0
        symbol: label.trailingSymbol
        size: 12
        color: label.prominent ? Qt.rgba(1, 1, 1, 0.85) : Theme.colors.inkFaint
    }
    CountBadge { objectName: "sidebarCount"; count: label.count; selectedRow: label.prominent; noun: "unread" }
}
