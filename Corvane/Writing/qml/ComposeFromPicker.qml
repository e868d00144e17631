// The From control of a compose window: the sender's account badge, name and address, opening
// the list of every sender address (searchable with more than four, arrow keys and Return to
// pick, Escape to close); a Gmail account sending from an alias shows a note beside it. The
// compact form (the docked reply's) shows the address alone, with a smaller badge and chevron.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: root
    required property var model
    property bool compact: false
    // Whether Tab stops at the control (a click opens the list all the same).
    property bool tabStop: true
    spacing: 4

    AbstractButton {
        id: button
        objectName: "fromButton"
        hoverEnabled: true
        focusPolicy: root.tabStop ? Qt.TabFocus : Qt.NoFocus
        padding: 2
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: root.model.help
        Accessible.name: root.model.accessibleName
        Accessible.description: "Opens a list of your addresses"
        onClicked: root.model.toggle()
        background: Rectangle {
            radius: 6
            color: Theme.colors.ink
            opacity: button.hovered ? 0.05 : 0
        }
        contentItem: RowLayout {
            spacing: 6
            AccountAvatar {
                visible: root.model.hasAccount
                name: root.model.avatarName
                colorIndex: root.model.colorIndex
                size: root.compact ? 14 : 18
                Accessible.ignored: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "fromName"
                visible: !root.compact && root.model.senderName.length > 0
                text: root.model.senderName
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.ink
            }
            Text {
                textFormat: Text.PlainText
                objectName: "fromAddress"
                text: root.model.senderAddress
                font.family: Theme.fontFamily
                font.pixelSize: root.compact ? 11 : 13
                color: root.compact ? Theme.colors.ink
                       : root.model.senderName.length > 0 ? Theme.colors.inkSoft : Theme.colors.ink
            }
            KitSymbol {
                symbol: "chevron.down"
                size: root.compact ? 8 : 9
                color: Theme.colors.inkFaint
                Layout.preferredWidth: size
                Layout.preferredHeight: size
            }
        }

        Popup {
            id: list
            objectName: "fromPopover"
            // Below the button; the docked reply's sits at the reader's foot, so its list opens
            // above it. Either way the list stays inside the window.
            y: root.compact ? -implicitHeight - 4 : button.height + 4
            margins: 8
            width: 340
            padding: 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onClosed: root.model.close()
            onOpened: if (root.model.showsSearch) Qt.callLater(() => search.forceActiveFocus())
            Connections {
                target: root.model
                function onChanged() {
                    if (root.model.shown && !list.visible) list.open()
                    else if (!root.model.shown && list.visible) list.close()
                }
            }
            background: Rectangle {
                color: Theme.colors.card
                radius: 10
                border.color: Theme.flat.hairlineBorder
            }
            contentItem: ColumnLayout {
                spacing: 0
                TextField {
                    id: search
                    objectName: "fromSearch"
                    visible: root.model.showsSearch
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: root.model.query
                    placeholderText: "Search addresses"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    Accessible.name: "Search your addresses"
                    onTextEdited: root.model.query = text
                    Keys.onDownPressed: root.model.keyDown()
                    Keys.onUpPressed: root.model.keyUp()
                    Keys.onReturnPressed: root.model.submit()
                    Keys.onEnterPressed: root.model.submit()
                }
                HairlineRule { visible: root.model.showsSearch; Layout.fillWidth: true }
                Text {
                    textFormat: Text.PlainText
                    objectName: "fromEmpty"
                    visible: root.model.rows.length === 0
                    Layout.fillWidth: true
                    Layout.margins: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: root.model.emptyText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                }
                Flickable {
                    id: rowsFlick
                    objectName: "fromRows"
                    // The arrow keys' highlight stays in view, its group's heading with it when
                    // it is the group's first row.
                    readonly property int highlight: root.model.highlighted
                    onHighlightChanged: Qt.callLater(revealHighlight)
                    function revealHighlight() {
                        for (let i = 0; i < rowsRepeater.count; ++i) {
                            const item = rowsRepeater.itemAt(i)
                            if (!item || item.row.header !== undefined || item.row.index !== highlight) continue
                            const above = i > 0 ? rowsRepeater.itemAt(i - 1) : null
                            const top = rowsColumn.y + (above && above.row.header !== undefined ? above.y : item.y)
                            const bottom = rowsColumn.y + item.y + item.height
                            if (top < contentY)
                                contentY = top - (i <= 1 ? rowsColumn.y : 0)
                            else if (bottom > contentY + height)
                                contentY = Math.min(bottom - height, contentHeight - height)
                            return
                        }
                    }
                    visible: root.model.rows.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(360, rowsColumn.implicitHeight + 8)
                    contentHeight: rowsColumn.implicitHeight + 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    Column {
                        id: rowsColumn
                        y: 4
                        width: parent.width
                        Repeater {
                            id: rowsRepeater
                            model: root.model.rows
                            delegate: Loader {
                                required property var modelData
                                width: rowsColumn.width
                                sourceComponent: modelData.header !== undefined ? headerRow : addressRow
                                property var row: modelData
                            }
                        }
                    }
                }
            }
        }
    }
    KitSymbol {
        objectName: "fromGmailNote"
        visible: root.model.showsGmailNote
        symbol: "info.circle"
        size: 11
        color: Theme.colors.inkFaint
        // Told only while it shows: hidden, it would stand in every compose window's tree.
        Accessible.ignored: !visible
        Accessible.role: Accessible.StaticText
        Accessible.name: "Gmail needs this address set up in Send mail as"
        HoverHandler { id: noteHover }
        ToolTip.visible: noteHover.hovered
        ToolTip.delay: 600
        ToolTip.text: "Gmail sends from this address only if it's set up under Gmail \u25B8 Settings \u25B8 Accounts \u25B8 Send mail as."
    }

    Component {
        id: headerRow
        Text {
            textFormat: Text.PlainText
            text: parent ? parent.row.header : ""
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 2
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.colors.inkFaint
            Accessible.role: Accessible.Heading
        }
    }
    Component {
        id: addressRow
        AbstractButton {
            id: option
            readonly property var row: parent ? parent.row : ({})
            objectName: "fromOption"
            height: 40
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            Accessible.role: Accessible.Button
            Accessible.name: row.accessibleName || ""
            Accessible.selected: row.selected || false
            onHoveredChanged: if (hovered) root.model.hover(row.index)
            onClicked: root.model.pick(row.index)
            background: Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                radius: 6
                color: option.row.index === root.model.highlighted ? Theme.colors.accentWash : "transparent"
            }
            contentItem: RowLayout {
                spacing: 8
                AccountAvatar { name: option.row.avatarName || ""; colorIndex: option.row.colorIndex || 0; size: 22 }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        objectName: "fromOptionTitle"
                        text: option.row.title || ""
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.colors.ink
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: option.row.detail || ""
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Theme.colors.inkSoft
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                    }
                }
                KitSymbol {
                    visible: option.row.selected || false
                    symbol: "checkmark"
                    size: 11
                    color: Theme.colors.accent
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                }
            }
        }
    }
}
