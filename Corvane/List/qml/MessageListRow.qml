import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// Every kind of list line in one delegate: the conversation (ThreadRow) or single message
// (MessageRow) drawn as a LetterRow with its swipes (RowSwipes), the sender group (SenderGroupRow),
// the section and pinned headers (ListSectionHeader, PinnedHeader), and LoadingOlderRow or
// SearchingServersRow.
// One line of the message list: a section header, a sender group, a conversation, or the row
// that says older mail is loading. Conversation rows show hover buttons and, on a horizontal
// touchpad swipe, the swipe actions of that edge.
NamedActionsItem {
    id: row
    objectName: "messageRow"
    required property var controller
    // The list's look and the rows' hover and swipe actions: parts of the list's controller.
    readonly property var listStyle: controller.listStyle
    readonly property var rowActions: controller.rowActions
    required property int index
    // The line's roles as the model gives them; read here for what only some rows need.
    required property var model
    required property string kind
    required property string rowID
    required property var sender
    required property var senderAddress
    required property var subject
    required property var snippet
    required property var dateText
    required property bool unread
    required property int count
    required property int unreadCount
    required property bool flagged
    required property bool answered
    required property bool attachments
    required property bool pinned
    required property bool muted
    required property bool vip
    required property bool indented
    required property bool selected
    required property string title
    required property bool open
    required property var account
    required property string accountTip
    required property string addressTip
    required property string inlineAddress
    required property string newText
    required property string hint
    required property var decor
    required property bool decorated
    required property string code
    required property string groupedCode
    required property int accountColorIndex
    required property string provenance
    // Snoozed, pile, needs reply and labels of a conversation; nothing for other lines. A row
    // without any keeps one empty set, so scrolling past plain rows re-reads none of it.
    readonly property var noDecorations: ({})
    readonly property var decorations: decorated && decor ? decor : noDecorations
    // What the pills and marks go by, read out of the set once: a reused row's set is always a
    // new one, but these change only where the rows differ, so only then do the parts that use them.
    readonly property bool snoozedDecor: !!decorations.snoozed
    readonly property string pileDecor: decorations.pile ? decorations.pile : ""
    readonly property bool needsReplyDecor: !!decorations.needsReply
    readonly property int labelCount: decorations.labels ? decorations.labels.length : 0
    readonly property int moreLabels: decorations.moreLabels > 0 ? decorations.moreLabels : 0
    // Always a list, so that no binding reads the names of a set that has none: a reused row
    // gets its new set before the bindings that go by the old one's count are evaluated again.
    readonly property var attachmentNames: decorations.attachmentNames !== undefined ? decorations.attachmentNames : noAttachmentNames
    readonly property int attachmentCount: attachmentNames.length
    readonly property bool hasPills: snoozedDecor || needsReplyDecor || pileDecor.length > 0 || labelCount > 0 || account.length > 0
    readonly property var noAttachmentNames: []
    property bool listFocused: false
    signal contextMenuRequested(int row, real x, real y)

    readonly property bool isThread: kind === "thread"
    readonly property bool isGroup: kind === "group"
    readonly property bool isHeader: kind === "vipHeader" || kind === "pinnedHeader" || kind === "sectionHeader"
    // Headers, groups, compact rows and the loading row are loaded for their kind only; the
    // two-line conversation, the usual row, stays built in every row with its texts left empty
    // in the others, so a reused row holds and lays out only what it shows.
    readonly property bool compactThread: isThread && compact
    readonly property bool fullThread: isThread && !compact
    readonly property real textScale: listStyle.textScale
    readonly property bool compact: listStyle.compact
    // Above and below the row's content, growing with the text.
    readonly property real pad: Math.round((listStyle.rowDensity === "comfortable" ? 10 : listStyle.rowDensity === "standard" ? 8 : 7) * textScale)
    readonly property bool comfortable: listStyle.rowDensity === "comfortable"
    // The sender's avatar of the two-line rows and the group rows, and the room after it.
    readonly property real avatarSize: Math.round((comfortable ? 32 : 24) * textScale)
    readonly property real avatarGap: comfortable ? 12 : 10
    // The row's fonts, made once per row rather than on each read of an unread or read line.
    readonly property font bodyFont: Theme.font("body", false, textScale)
    readonly property font headlineFont: Theme.font("headline", false, textScale)
    readonly property font previewFont: Theme.font("callout", false, textScale)
    readonly property font dateFont: Theme.font("subheadline", true, textScale)
    readonly property font countFont: Theme.font("caption", true, textScale)
    readonly property font nameFont: unread ? headlineFont : bodyFont
    // Drawn on the emphasised selection: the list has focus in the active window.
    readonly property bool emphasised: selected && listFocused && Window.active
    readonly property color ink: emphasised ? "white" : Theme.colors.ink
    readonly property color inkSoft: emphasised ? Qt.rgba(1, 1, 1, 0.85) : Theme.colors.inkSoft
    readonly property color inkFaint: emphasised ? Qt.rgba(1, 1, 1, 0.7) : Theme.colors.inkFaint
    // What the row is drawn on: its selection band, or the page.
    readonly property color band: emphasised ? Theme.colors.selectedRow : selected ? Theme.colors.selection : Theme.colors.page
    property real swipeOffset: 0
    // The pointer on a hover button leaves the row's own mouse area, so the button keeps the row
    // hovered: otherwise the buttons would hide under the pointer and the click fall on the row.
    property Item hoveredButton: null
    readonly property bool hovering: mouse.containsMouse || hoveredButton !== null

    width: ListView.view ? ListView.view.width : 300
    height: isHeader ? 30 * textScale : kind === "loadingOlder" ? 36 : isGroup ? Math.round((compact ? 18 : 38) * textScale) + 2 * pad
            : compact ? Math.round(18 * textScale) + 2 * pad : content.implicitHeight + 2 * pad

    // A row waiting in the list's pool for reuse stays out of sight (and out of the window's items).
    // The list stops drawing it at once; it is hidden a moment later, when it has not been taken
    // again: while the list scrolls, rows go to the pool and come back a frame later, and hiding
    // and showing each row's every item on the way costs a frame much of its time.
    property bool pooled: false
    property bool inPool: false
    visible: !pooled
    Component.onCompleted: { controller.rowBuilt(row); controller.rowShown(index) }
    ListView.onPooled: { inPool = true; poolHiding.restart(); controller.rowHidden(index) }
    Component.onDestruction: if (controller) controller.rowHidden(index)
    ListView.onReused: { arrival.stop(); arrivalShift.y = 0; inPool = false; pooled = false; opacity = 1; x = 0; swipeOffset = 0; hoveredButton = null; controller.rowShown(index) }
    Timer { id: poolHiding; interval: 100; onTriggered: row.pooled = row.inPool }

    // A row that a change inside the list's spring brings moves in from the top while it fades in
    // (with Reduce Motion it only fades); any other row arrives in its place at once. Drawn through
    // a transform and the row's opacity, never its place: the list puts every row where it belongs
    // at once, so a change that comes before the motion ends leaves no row behind.
    transform: Translate { id: arrivalShift }
    ListView.onAdd: if ((isThread || isGroup) && ListView.view && ListView.view.inMotion) arrival.restart()
    ListView.onRemove: { arrival.stop(); arrivalShift.y = 0 }
    ParallelAnimation {
        id: arrival
        NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation {
            target: arrivalShift; property: "y"; to: 0; duration: 260; easing.type: Easing.OutCubic
            from: row.ListView.view && row.ListView.view.reduceMotion ? 0 : -row.height
        }
    }

    function keepHover(button, on) {
        if (on) hoveredButton = button
        else if (hoveredButton === button) hoveredButton = null
    }
    // A hover button that goes because its strip is given new buttons lets go of the row only
    // once that is done: the row's hover decides what the strip is given.
    // Through a timer of the row's own, so a row gone meanwhile has nothing left to call.
    function releaseHoverLater(button) {
        if (!hoverRelease) return
        hoverRelease.buttons.push(button)
        hoverRelease.restart()
    }
    Timer {
        id: hoverRelease
        property var buttons: []
        interval: 0
        onTriggered: {
            if (buttons.indexOf(row.hoveredButton) >= 0) row.keepHover(row.hoveredButton, false)
            buttons = []
        }
    }

    Accessible.role: model.accessibleRole
    // A sender group and the pinned header fold their rows away.
    expandable: isGroup || kind === "pinnedHeader"
    expanded: expandable && open
    // A screen reader says no change of the state (Qt passes none on): the row that holds the
    // keys says its new one.
    onExpandedChanged: if (activeFocus) controller.announceFold(expanded)
    // Read only while something reads the tree: working it out for every row scrolled past
    // costs the frame.
    Accessible.name: controller.accessibilityActive ? model.accessibleName : ""
    Accessible.description: kind === "pinnedHeader" ? "Shows or hides the pinned conversations" : ""
    Accessible.selectable: isThread || isGroup
    Accessible.selected: selected
    Accessible.onPressAction: controller.click(index, 0)
    accessibleActions: controller.accessibilityActive && (isThread || isGroup) ? model.accessibleActions : []
    onAccessibleActionChosen: (name) => controller.accessibleAction(index, name)
    // The current row holds the focus inside the list, so a screen reader follows each move and
    // speaks the row; the list's own keys still see every key first left unused here. The row is
    // known by its id: by its place, the row moved into that place by a row put back or taken out
    // above it held the focus until the selection was told again, each such pass told to a screen
    // reader.
    focus: rowID.length > 0 && rowID === controller.currentRowID

    // --- Headers and the loading row --------------------------------------------------------
    Loader {
        active: row.isHeader
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        sourceComponent: RowLayout {
            spacing: 6
            KitSymbol {
                visible: row.kind === "vipHeader"
                symbol: "star.fill"
                size: 9
                color: Theme.colors.replyLater
            }
            KitSymbol {
                visible: row.kind === "pinnedHeader"
                symbol: "pin.fill"
                size: 9
                color: Theme.colors.accent
            }
            Label {
                textFormat: Text.PlainText
                objectName: "sectionTitle"
                text: row.title
                font: Theme.font("sectionLabel", false, row.textScale)
                color: Theme.colors.inkFaint
            }
            Label {
                textFormat: Text.PlainText
                visible: row.kind !== "sectionHeader"
                text: Blocks.countText(row.count)
                font: row.countFont
                color: Theme.colors.inkFaint
            }
            Item { Layout.fillWidth: true }
            KitSymbol {
                visible: row.kind === "pinnedHeader"
                symbol: "chevron.right"
                size: 9
                color: Theme.colors.inkFaint
                rotation: row.open ? 90 : 0
                Behavior on rotation { enabled: !row.controller.reduceMotion; NumberAnimation { duration: 200 } }
            }
        }
    }
    ToolTip.visible: row.kind === "pinnedHeader" && mouse.containsMouse
    ToolTip.delay: 600
    ToolTip.text: row.open ? "Fold the pinned conversations away" : "Show the pinned conversations"
    Loader {
        active: row.kind === "loadingOlder"
        anchors.centerIn: parent
        sourceComponent: RowLayout {
            spacing: 8
            BusyIndicator { running: parent.visible; implicitWidth: 18; implicitHeight: 18 }
            Label { textFormat: Text.PlainText; text: row.title; font: Theme.font("footnote"); color: Theme.colors.inkSoft }
        }
    }

    // --- Swipe actions behind a conversation row ------------------------------------------
    Repeater {
        model: row.isThread && row.swipeOffset !== 0 ? row.rowActions.swipeActions(row.index, row.swipeOffset > 0 ? "leading" : "trailing") : []
        delegate: Rectangle {
            required property var modelData
            required property int index
            readonly property real slot: Math.min(Math.abs(row.swipeOffset), 160) / Math.max(1, row.rowActions.swipeActions(row.index, row.swipeOffset > 0 ? "leading" : "trailing").length)
            objectName: "swipe_" + modelData.action
            x: row.swipeOffset > 0 ? index * slot : row.width - (index + 1) * slot
            width: slot
            height: row.height
            color: Theme.colors[modelData.tint]
            Column {
                anchors.centerIn: parent
                spacing: 2
                KitSymbol { anchors.horizontalCenter: parent.horizontalCenter; symbol: modelData.symbol; size: 16; color: "white" }
                Label { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: modelData.title; color: "white"; font: Theme.font("caption") }
            }
            TapHandler { onTapped: { row.swipeOffset = 0; row.rowActions.swipe(row.index, modelData.action) } }
        }
    }

    // --- The row itself ------------------------------------------------------------------
    Item {
        id: face
        visible: row.isThread || row.isGroup
        x: row.swipeOffset
        width: row.width
        height: row.height
        Behavior on x { enabled: !row.controller.reduceMotion && !swipeWheel.active; SpringAnimation { spring: 4; damping: 0.5 } }

        Rectangle {
            anchors.fill: parent
            color: Theme.colors.page
            visible: row.swipeOffset !== 0
        }
        // The selection, drawn by the row as a rounded band.
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: 1
            anchors.bottomMargin: 1
            radius: 6
            color: row.emphasised ? Theme.colors.selectedRow
                 : row.selected ? Theme.colors.selection
                 : row.hovering ? Theme.alpha(Theme.colors.ink, 0.035) : "transparent"
        }
        Rectangle {
            visible: !row.selected
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: row.fullThread ? content.x : 34 + (row.indented ? 20 : 0)
            anchors.rightMargin: 12
            height: 1
            color: Theme.colors.rule
        }

        // Unread mark.
        Rectangle {
            visible: row.unread && (row.isThread || (row.isGroup && row.compact))
            width: 8
            height: 8
            radius: 4
            x: 15 + (row.indented ? 20 : 0)
            y: row.compact || row.isGroup ? (row.height - height) / 2 : row.pad + 6 * row.textScale
            color: row.emphasised ? "white" : Theme.colors.accent
        }

        // Sender group.
        Loader {
            active: row.isGroup
            anchors.fill: parent
            anchors.leftMargin: 32
            anchors.rightMargin: 16
            sourceComponent: RowLayout {
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    objectName: "groupChevron"
                    text: row.open ? "⌄" : "›"
                    font.pixelSize: 15
                    font.bold: true
                    color: row.inkFaint
                    ToolTip.visible: chevronHover.hovered && row.hint.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: row.hint
                    HoverHandler { id: chevronHover }
                    MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: row.controller.toggleGroup(row.index) }
                }
                // The sender's avatar, with the unread dot over its top-trailing corner.
                Avatar {
                    objectName: "groupAvatar"
                    visible: !row.compact
                    name: row.sender
                    email: row.senderAddress
                    size: row.avatarSize
                    // On the top of the text column beside it, inside the row's padding.
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: row.pad
                    Layout.rightMargin: row.avatarGap - 8
                    Rectangle {
                        objectName: "groupUnreadDot"
                        visible: row.unread
                        width: 8
                        height: 8
                        radius: 4
                        x: parent.width - 7
                        y: -1
                        color: row.emphasised ? "white" : Theme.colors.accent
                        border.width: 1.5
                        border.color: row.emphasised ? Theme.colors.selectedRow : Theme.colors.page
                    }
                }
                // The name line, and under it (except in compact rows) the newest conversation's subject.
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        Label {
                            objectName: "groupName"
                            text: row.sender
                            textFormat: Text.PlainText
                            font: row.nameFont
                            color: row.unread ? row.ink : row.inkSoft
                            elide: Text.ElideRight
                            // Its whole width while there is room; it gives way only when there is not.
                            Layout.maximumWidth: implicitWidth
                            Layout.minimumWidth: 40
                            // Read off the row's own mouse area: a hover handler here would take
                            // the pointer from it, and the row's hover buttons with it.
                            readonly property bool pointed: mouse.containsMouse
                                && contains(mapFromItem(mouse, mouse.mouseX, mouse.mouseY))
                            ToolTip.visible: pointed && row.addressTip.length > 0
                            ToolTip.delay: 700
                            ToolTip.text: pointed ? row.addressTip : ""
                        }
                        CountBadge {
                            objectName: "groupCount"
                            count: row.count
                            style: "capsule"
                            emphasized: row.unread
                            selectedRow: row.emphasised
                            noun: "conversations"
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "groupNew"
                            visible: row.newText.length > 0
                            text: row.newText
                            font: Theme.tokenFont("countSmall", row.textScale)
                            color: row.emphasised ? "white" : Theme.colors.accent
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Label {
                        objectName: "groupSubject"
                        visible: !row.compact
                        text: row.subject
                        textFormat: Text.PlainText
                        font: row.bodyFont
                        color: row.inkSoft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "groupDate"
                    visible: !groupStrip.visible
                    text: row.dateText
                    font: row.dateFont
                    color: row.inkSoft
                }
                // Over the date while the pointer is on the row, whatever the list's hover setting;
                // not while a screen reader runs, which offers them as actions instead.
                HoverActionStrip {
                    id: groupStrip
                    objectName: "groupHoverActions"
                    visible: row.hovering && !row.controller.screenReader
                    selectedRow: row.emphasised
                    actions: groupStrip.visible ? row.controller.groupActions(row.index).map(action => ({
                        name: "groupHover_" + action.action, title: action.title, symbol: action.symbol,
                        perform: () => row.controller.groupAction(row.index, action.action)
                    })) : []
                    onButtonHovered: (button, hovered) => row.keepHover(button, hovered)
                    onButtonGone: (button) => row.releaseHoverLater(button)
                }
            }
        }

        // Conversation, compact: one line.
        Loader {
            active: row.compactThread
            anchors.fill: parent
            anchors.leftMargin: 30 + (row.indented ? 20 : 0)
            anchors.rightMargin: 16
            sourceComponent: RowLayout {
                spacing: 8
                // The sender column: the account's ring in a unified list, the name, and the
                // conversation's count.
                RowLayout {
                    spacing: 4
                    Layout.preferredWidth: Math.round(128 * row.textScale)
                    Layout.maximumWidth: Math.round(128 * row.textScale)
                    AccountRing {
                        objectName: "compactAccountRing"
                        visible: row.accountColorIndex >= 0
                        size: 8
                        color: row.emphasised ? "white" : Blocks.accountColor(Math.max(0, row.accountColorIndex), Theme.dark)
                        ToolTip.visible: ringHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: row.accountTip
                        HoverHandler { id: ringHover }
                    }
                    Label {
                        objectName: "rowSender"
                        text: row.sender
                        textFormat: Text.PlainText
                        font: row.nameFont
                        color: row.ink
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        ToolTip.visible: compactSenderHover.hovered && row.listStyle.addressOnHover && row.senderAddress.length > 0
                        ToolTip.delay: 700
                        ToolTip.text: compactSenderHover.hovered ? row.senderAddress : ""
                        HoverHandler { id: compactSenderHover }
                    }
                    CountBadge {
                        objectName: "compactThreadCount"
                        visible: row.count > 1
                        count: row.count > 1 ? row.count : 0
                        style: "capsule"
                        emphasized: row.unreadCount > 0
                        selectedRow: row.emphasised
                        noun: "messages"
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    objectName: "rowSubject"
                    text: row.subject
                    textFormat: Text.PlainText
                    font: row.nameFont
                    color: row.ink
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    // Whole pixels: the layout rounds down, and a fraction short would cut it.
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: snippetInline.visible ? Math.ceil(implicitWidth) : Number.POSITIVE_INFINITY
                    ToolTip.visible: compactSubjectHover.hovered && truncated
                    ToolTip.delay: 700
                    ToolTip.text: compactSubjectHover.hovered ? row.subject : ""
                    HoverHandler { id: compactSubjectHover }
                }
                // The preview after the subject, in the room the subject leaves: the subject keeps
                // its width first.
                Label {
                    id: snippetInline
                    objectName: "compactSnippet"
                    visible: row.listStyle.previewLines > 0 && row.snippet.length > 0
                    // Laid out only where shown: a hidden text is laid out as much as a shown one.
                    text: visible ? row.snippet : ""
                    textFormat: Text.PlainText
                    font: row.previewFont
                    color: row.inkSoft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    Layout.minimumWidth: 0
                }
                Loader {
                    active: row.code.length > 0
                    visible: active
                    // The chip keeps its own size; the subject gives way.
                    Layout.minimumWidth: implicitWidth
                    sourceComponent: OneTimeCodeRowChip {
                        code: row.code
                        groupedCode: row.groupedCode
                        selectedRow: row.emphasised
                        onClicked: row.controller.copyRowCode(row.index)
                    }
                }
                RowIcons { line: row }
                Label {
                    textFormat: Text.PlainText
                    objectName: "rowDate"
                    visible: !hoverStrip.visible
                    text: row.dateText
                    font: row.dateFont
                    color: row.inkSoft
                }
            }
        }

        // The sender's avatar, ringed in the account's colour in a unified list.
        Avatar {
            id: avatar
            objectName: row.fullThread ? "rowAvatar" : ""
            visible: row.fullThread
            x: 30 + (row.indented ? 20 : 0)
            y: row.pad
            size: row.avatarSize
            name: row.fullThread ? row.sender : ""
            email: row.fullThread ? row.senderAddress : ""
            ring: row.accountColorIndex < 0 ? undefined : row.emphasised ? "white" : Blocks.accountColor(row.accountColorIndex, Theme.dark)
        }

        // Conversation, two lines and the preview. Placed by hand rather than by layouts: a row
        // reused on every scroll step would otherwise run a layout pass per line.
        Column {
            id: content
            visible: row.fullThread
            x: avatar.x + row.avatarSize + row.avatarGap
            y: row.pad
            width: row.width - x - 16
            spacing: 2 * row.textScale
            // The sender, then each mark at its own size up to the date at the line's end; hidden
            // ones take no room. Widths are taken up to whole pixels, so every part sits on one.
            Item {
                id: firstLine
                readonly property real dateLeft: width - Math.ceil(dateText.implicitWidth)
                readonly property real marksLeft: dateLeft - 6 - Math.ceil(marks.implicitWidth)
                readonly property real tailLeft: hoverStrip.visible ? width - Math.ceil(hoverStrip.width) : marksLeft
                readonly property real codeLeft: codeChip.visible ? tailLeft - 6 - Math.ceil(codeChip.implicitWidth) : tailLeft
                readonly property real starLeft: vipStar.visible ? codeLeft - 6 - Math.ceil(vipStar.implicitWidth) : codeLeft
                readonly property real badgeLeft: threadCount.visible ? starLeft - 6 - Math.ceil(threadCount.implicitWidth) : starLeft
                width: content.width
                height: Math.max(senderText.implicitHeight, threadCount.visible ? threadCount.implicitHeight : 0,
                                 vipStar.visible ? vipStar.implicitHeight : 0, codeChip.visible ? codeChip.implicitHeight : 0,
                                 hoverStrip.visible ? 1 : Math.max(marks.implicitHeight, dateText.implicitHeight))
                Text {
                    id: senderText
                    objectName: row.fullThread ? "rowSender" : ""
                    y: Math.round((firstLine.height - implicitHeight) / 2)
                    // The name keeps its room before the inline address, which gives way first.
                    width: Math.max(0, inlineAddressText.visible ? Math.min(Math.ceil(implicitWidth), firstLine.badgeLeft - 6)
                                                                 : firstLine.badgeLeft - 6)
                    text: row.fullThread ? row.sender : ""
                    textFormat: Text.PlainText
                    font: row.nameFont
                    color: row.ink
                    elide: Text.ElideRight
                    ToolTip.visible: senderHover.hovered && row.listStyle.addressOnHover && row.senderAddress.length > 0
                                     && !inlineAddressText.visible
                    ToolTip.delay: 700
                    ToolTip.text: senderHover.hovered ? row.senderAddress : ""
                    HoverHandler { id: senderHover }
                }
                // An unknown sender's address beside the name.
                Text {
                    id: inlineAddressText
                    objectName: visible ? "inlineAddress" : ""
                    visible: row.fullThread && row.inlineAddress.length > 0
                    x: senderText.width + 4
                    y: Math.round((firstLine.height - implicitHeight) / 2)
                    width: Math.max(0, firstLine.badgeLeft - 6 - x)
                    text: visible ? row.inlineAddress : ""
                    textFormat: Text.PlainText
                    font: row.previewFont
                    color: row.inkFaint
                    elide: Text.ElideMiddle
                }
                // How many messages, for a conversation of two or more; stronger while some are unread.
                // Kept built rather than loaded: many rows show one, and building it for each row
                // scrolled to costs more than keeping it hidden in the others.
                CountBadge {
                    id: threadCount
                    objectName: "threadCount"
                    x: firstLine.badgeLeft
                    width: Math.ceil(implicitWidth)
                    y: Math.round((firstLine.height - height) / 2)
                    count: row.count > 1 ? row.count : 0
                    style: "capsule"
                    emphasized: row.unreadCount > 0
                    selectedRow: row.emphasised
                    noun: "messages"
                }
                // Built for a VIP's row only.
                Loader {
                    id: vipStar
                    active: row.fullThread && row.vip
                    visible: active
                    x: firstLine.starLeft
                    y: Math.round((firstLine.height - height) / 2)
                    width: Math.ceil(implicitWidth)
                    height: implicitHeight
                    sourceComponent: KitSymbol {
                        objectName: "vipStar"
                        symbol: "star.fill"
                        size: 10 * row.textScale
                        color: row.emphasised ? "white" : Theme.colors.replyLater
                        Accessible.ignored: true
                        ToolTip.visible: vipHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: "VIP"
                        HoverHandler { id: vipHover }
                    }
                }
                // Takes no room for a row without a code.
                Loader {
                    id: codeChip
                    active: row.fullThread && row.code.length > 0
                    visible: active
                    x: firstLine.codeLeft
                    width: Math.ceil(implicitWidth)
                    y: Math.round((firstLine.height - height) / 2)
                    sourceComponent: OneTimeCodeRowChip {
                        code: row.code
                        groupedCode: row.groupedCode
                        selectedRow: row.emphasised
                        onClicked: row.controller.copyRowCode(row.index)
                    }
                }
                RowIcons {
                    id: marks
                    objectName: "rowMarks"
                    line: row
                    visible: !hoverStrip.visible
                    x: firstLine.marksLeft
                    width: Math.ceil(implicitWidth)
                    y: Math.round((firstLine.height - height) / 2)
                }
                Text {
                    textFormat: Text.PlainText
                    id: dateText
                    objectName: row.fullThread ? "rowDate" : ""
                    visible: !hoverStrip.visible
                    x: firstLine.dateLeft
                    width: Math.ceil(implicitWidth)
                    y: Math.round((firstLine.height - height) / 2)
                    text: row.fullThread ? row.dateText : ""
                    font: row.dateFont
                    color: row.inkSoft
                }
            }
            Text {
                objectName: row.fullThread ? "rowSubject" : ""
                width: content.width
                text: row.fullThread ? row.subject : ""
                textFormat: Text.PlainText
                font: row.bodyFont
                color: row.ink
                elide: Text.ElideRight
            }
            Text {
                objectName: "rowSnippet"
                visible: row.listStyle.previewLines > 0 && row.snippet.length > 0
                width: content.width
                text: row.fullThread ? row.snippet : ""
                textFormat: Text.PlainText
                font: row.previewFont
                color: row.inkSoft
                wrapMode: Text.Wrap
                maximumLineCount: Math.max(1, row.listStyle.previewLines)
                elide: Text.ElideRight
            }
            // The room above the chips line, over the column's spacing. Built for the first line a
            // row shows with chips or pills and kept for the lines it is reused for, as the count is:
            // a row that never shows any builds none of it.
            Loader {
                readonly property bool shown: (row.hasPills && row.listStyle.showsPills)
                         || (row.listStyle.showsChips && row.attachmentCount > 0)
                visible: shown
                active: false
                onShownChanged: if (shown) active = true
                Component.onCompleted: if (shown) active = true
                sourceComponent: Item {
                    width: content.width
                    height: chipsLine.height + 4
                    // Cut at the row's edge: long file names and many pills never push the date out.
                    Item {
                        id: chipsLine
                        objectName: "chipsLine"
                        y: 4
                        width: content.width
                        height: Math.round(20 * row.textScale)
                        readonly property bool overflows: chips.implicitWidth > width
                        clip: overflows
                        Row {
                            id: chips
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            AttachmentChipRow {
                                objectName: "attachmentChips"
                                visible: row.listStyle.showsChips && row.attachmentCount > 0
                                names: row.attachmentNames
                                limit: 2
                                selectedRow: row.emphasised
                                open: (index) => row.controller.openAttachment(row.index, index)
                            }
                            // The rarer pills are built for the rows that show them.
                            Loader {
                                active: row.listStyle.showsPills && row.snoozedDecor
                                visible: active
                                sourceComponent: TandrelPill {
                                    objectName: "snoozedPill"
                                    text: "Snoozed"; systemImage: "moon.zzz.fill"; height: 18; tinted: true
                                    accent: row.emphasised ? "white" : Theme.colors.snoozed
                                }
                            }
                            Loader {
                                active: row.listStyle.showsPills && row.needsReplyDecor
                                visible: active
                                sourceComponent: TandrelPill {
                                    objectName: "needsReplyPill"
                                    text: "Needs Reply"; systemImage: "arrowshape.turn.up.left"; height: 18; tinted: true
                                    accent: row.emphasised ? "white" : Theme.colors.accent
                                    HoverHandler { id: needsReplyHover }
                                    ToolTip.visible: needsReplyHover.hovered
                                    ToolTip.delay: 600
                                    // Read when shown, so a changed key map shows at once.
                                    ToolTip.text: needsReplyHover.hovered
                                                  ? row.controller.needsReplyHelp(typeof keymapStore !== "undefined" ? keymapStore.displayKey("noReplyNeeded") : "")
                                                  : ""
                                }
                            }
                            Loader {
                                active: row.listStyle.showsPills && row.pileDecor.length > 0
                                visible: active
                                sourceComponent: TandrelPill {
                                    objectName: "pilePill"
                                    text: row.pileDecor === "replyLater" ? "Reply Later" : "Set Aside"
                                    systemImage: row.pileDecor === "replyLater" ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down"
                                    height: 18; tinted: true
                                    accent: row.emphasised ? "white" : row.pileDecor === "replyLater" ? Theme.colors.replyLater : Theme.colors.setAside
                                }
                            }
                            Repeater {
                                model: row.listStyle.showsPills && row.labelCount > 0 ? row.decorations.labels : 0
                                delegate: TandrelPill {
                                    required property var modelData
                                    objectName: "labelPill"
                                    text: modelData.text; height: 18; tinted: true
                                    accent: row.emphasised ? "white" : Blocks.accountColor(modelData.slot, Theme.dark)
                                    ToolTip.visible: labelHover.hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: modelData.tooltip
                                    HoverHandler { id: labelHover }
                                }
                            }
                            Loader {
                                active: row.listStyle.showsPills && row.moreLabels > 0
                                visible: active
                                anchors.verticalCenter: parent.verticalCenter
                                sourceComponent: Label {
                                    textFormat: Text.PlainText
                                    text: "+" + row.moreLabels
                                    font: row.countFont
                                    color: row.inkFaint
                                    ToolTip.visible: moreHover.hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: row.decorations.moreTooltip !== undefined ? row.decorations.moreTooltip : ""
                                    HoverHandler { id: moreHover }
                                }
                            }
                            TandrelPill {
                                objectName: visible ? "accountPill" : ""
                                visible: row.account.length > 0 && row.listStyle.showsPills
                                text: row.fullThread ? row.account : ""; height: 18
                                tinted: row.emphasised || row.accountColorIndex >= 0
                                accent: row.emphasised ? "white" : Blocks.accountColor(row.accountColorIndex, Theme.dark)
                                ToolTip.visible: accountHover.hovered
                                ToolTip.delay: 600
                                ToolTip.text: row.accountTip.length > 0 ? row.accountTip : row.account
                                HoverHandler { id: accountHover }
                            }
                        }
                        // What is cut fades into the row's band instead of ending mid-letter.
                        Rectangle {
                            visible: parent.overflows
                            anchors.right: parent.right
                            width: 24
                            height: parent.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Theme.alpha(row.band, 0) }
                                GradientStop { position: 1; color: row.band }
                            }
                        }
                    }
                }
            }
            Loader {
                active: row.fullThread && row.provenance.length > 0
                visible: active
                width: content.width
                sourceComponent: SearchProvenanceLine {
                    text: row.provenance
                    onSelectedRow: row.emphasised
                    softInk: row.inkSoft
                }
            }
        }

        // Hover buttons, over the date while the pointer is on the row: Archive, Snooze (where it
        // can be snoozed), Star or Unstar; the tooltip names the key of the layout in force. Made
        // while shown only: a row scrolled past under a still pointer builds no buttons.
        HoverActionStrip {
            id: hoverStrip
            objectName: "hoverActions"
            visible: row.isThread && row.hovering && row.rowActions.hoverActions && row.swipeOffset === 0
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: row.compact ? (row.height - height) / 2 : row.pad - 3
            selectedRow: row.emphasised
            actions: hoverStrip.visible ? row.rowActions.hoverButtons(row.index).map(action => ({
                name: "hover_" + action.action, title: action.title, symbol: action.symbol,
                shortcut: typeof keymapStore !== "undefined" ? keymapStore.displayKey(action.action) : "",
                perform: () => row.rowActions.rowAction(row.index, action.action)
            })) : []
            onButtonHovered: (button, hovered) => row.keepHover(button, hovered)
            onButtonGone: (button) => row.releaseHoverLater(button)
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        z: -1
        enabled: !row.isHeader || row.kind === "pinnedHeader"
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (event) => row.pressedAt = Qt.point(event.x, event.y)
        onPositionChanged: (event) => { if (pressed && (event.buttons & Qt.LeftButton)) row.dragFurther(event.x, event.y) }
        onReleased: row.Drag.active = false
        onClicked: (event) => {
            row.ListView.view.forceActiveFocus()
            if (event.button === Qt.RightButton) {
                row.contextMenuRequested(row.index, event.x, event.y)
                return
            }
            if (row.swipeOffset !== 0) { row.swipeOffset = 0; return }
            row.controller.click(row.index, event.modifiers)
        }
        onDoubleClicked: (event) => {
            if (event.button !== Qt.LeftButton || row.isHeader) return
            const route = row.controller.activate(row.index)
            if (route && route.uid !== undefined) appWindows.openMessage(route)
        }
    }

    // Conversation and sender-group rows drag onto a folder of the sidebar (moved there, copied
    // with Ctrl held) or into another program; the drag carries the rows' payload, read when it
    // starts. The row's own mouse area starts it, so a plain click still selects.
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction | Qt.CopyAction
    Drag.proposedAction: Qt.MoveAction
    property point pressedAt
    function dragFurther(x, y) {
        if (Drag.active || !(isThread || isGroup)) return
        if (Math.abs(x - pressedAt.x) + Math.abs(y - pressedAt.y) < Qt.styleHints.startDragDistance) return
        Drag.mimeData = controller.dragData(index)
        Drag.active = true
    }

    // Touchpad (and tilt wheel) swipes: the row follows the fingers; let go far enough and the
    // edge's first action runs, a little and its buttons stay open.
    WheelHandler {
        id: swipeWheel
        enabled: row.isThread && row.rowActions.swipesActive
        orientation: Qt.Horizontal
        acceptedDevices: PointerDevice.TouchPad | PointerDevice.Mouse
        onWheel: (event) => {
            const delta = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 4
            row.swipeOffset = Math.max(-row.width, Math.min(row.width, row.swipeOffset - delta))
            settle.restart()
        }
    }
    Timer {
        id: settle
        interval: 180
        onTriggered: {
            const edge = row.swipeOffset > 0 ? "leading" : "trailing"
            const actions = row.rowActions.swipeActions(row.index, edge)
            // A long swipe runs the edge's first button, where the edge has a long action.
            if (actions.length > 0 && row.rowActions.allowsFullSwipe(edge) && Math.abs(row.swipeOffset) > row.width * 0.45) {
                row.swipeOffset = 0
                row.rowActions.swipe(row.index, actions[0].action)
            } else if (actions.length > 0 && Math.abs(row.swipeOffset) > 60) {
                row.swipeOffset = (row.swipeOffset > 0 ? 1 : -1) * Math.min(160, 80 * actions.length)
            } else {
                row.swipeOffset = 0
            }
        }
    }
}
