// Every small block of the kit, labelled, in its states: for the catalogue window and the
// gallery's grabs. It fills its parent and scrolls when the window is smaller than its content.
// Usage: KitBlocksCatalogue { anchors.fill: parent }
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: catalogue
    anchors.fill: parent

    // A caption over one or more specimens.
    component Specimen: ColumnLayout {
        property string label
        default property alias content: holder.data
        spacing: 5
        Text {
            objectName: "specimenLabel"
            text: parent.label
            font: Theme.tokenFont("caption")
            color: Theme.colors.inkFaint
        }
        Flow {
            id: holder
            spacing: 10
            Layout.fillWidth: true
        }
    }
    // One group of specimens under a heading, on a card.
    component Group: Rectangle {
        property string title
        default property alias content: body.data
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 24
        radius: 10
        color: Theme.colors.card
        border.width: 1
        border.color: Theme.colors.rule
        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: 12
            spacing: 9
            Text {
                objectName: "catalogueGroupTitle"
                text: parent.parent.title
                font: Theme.tokenFont("headline")
                color: Theme.colors.ink
            }
        }
    }
    // A strip in the selection colour, for the blocks' selected-row look.
    component SelectedRow: Rectangle {
        default property alias content: selectedHolder.data
        implicitWidth: selectedHolder.implicitWidth + 16
        implicitHeight: selectedHolder.implicitHeight + 10
        radius: 6
        color: Theme.colors.selectedRow
        Row {
            id: selectedHolder
            anchors.centerIn: parent
            spacing: 8
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.page
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        RowLayout {
            id: columns
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            // ----- Stationery, accounts, tiles -----
            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14

                Group {
                    title: "Stationery"
                    Specimen {
                        label: "Paper chips: wash, filled, no symbol"
                        PaperChip { objectName: "chipWash"; text: "VIP"; symbol: "star"; tint: Theme.colors.accent }
                        PaperChip { objectName: "chipFilled"; text: "Flagged"; symbol: "flag"; tint: Theme.colors.flag; filled: true }
                        PaperChip { text: "Newsletter"; tint: Theme.colors.screener }
                    }
                    Specimen {
                        label: "Ink buttons: prominent, plain"
                        InkButton { objectName: "inkProminent"; text: "Get Mail"; prominent: true }
                        InkButton { objectName: "inkPlain"; text: "Settings" }
                    }
                    Specimen {
                        label: "Avatars: ringed 40, plain 28, ringed 16; account rings; hairlines"
                        Avatar { name: "Jane Doe"; size: 40; ring: Theme.colors.accent }
                        Avatar { name: "\"Acme\" Support"; size: 28 }
                        Avatar { name: "anna"; size: 16; ring: Theme.colors.success }
                        AccountRing { color: Blocks.accountColor(1, Theme.dark); size: 16 }
                        AccountRing { color: Blocks.accountColor(5, Theme.dark); size: 16 }
                        Item {
                            width: 60
                            height: 28
                            HairlineRule { anchors.verticalCenter: parent.verticalCenter; width: 40 }
                            HairlineRule { vertical: true; x: 50; height: 28 }
                        }
                    }
                }
                Group {
                    title: "Account avatars"
                    Specimen {
                        label: "40 with status, 28, 20, 16, symbol"
                        AccountAvatar { objectName: "avatarWork"; name: "Work"; colorIndex: 1; size: 40; status: "needsAttention" }
                        AccountAvatar { name: "Home Mail"; colorIndex: 0; size: 40; status: "quiet" }
                        AccountAvatar { name: "Side Project"; colorIndex: 5; size: 28 }
                        AccountAvatar { name: "Lena"; colorIndex: 3; size: 20 }
                        AccountAvatar { name: "Old"; colorIndex: 25; size: 16 }
                        AccountAvatar { name: "All"; colorIndex: 9; size: 28; symbol: "tray.2" }
                    }
                }
                Group {
                    title: "Profile tiles"
                    Specimen {
                        label: "selected, count over 999, quiet, monogram, account; hover one"
                        TileGrid {
                            objectName: "tileGrid"
                            width: 360
                            minimumTileWidth: 80
                            ProfileTile { objectName: "tileSelected"; title: "Everything"; glyph: ({ symbol: "tray.2" }); count: 12; isSelected: true }
                            ProfileTile { objectName: "tileHover"; title: "Clients"; glyph: ({ symbol: "person.2" }); count: 1200; status: "quiet" }
                            ProfileTile { title: "Family"; glyph: ({ monogram: "fam" }); status: "needsAttention"; tint: Theme.colors.snoozed }
                            ProfileTile { title: "Work account"; glyph: ({ account: "Work", colorIndex: 1 }); count: 3 }
                        }
                    }
                }
                Group {
                    title: "Account colour"
                    Specimen {
                        label: "24 colours, Terracotta selected"
                        AccountColorPicker { objectName: "colorPicker"; selection: 1; swatchSize: 18 }
                    }
                }
            }

            // ----- Headers, search, buttons, rows -----
            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14

                Group {
                    title: "Section headers"
                    SectionHeader {
                        objectName: "headerPlain"
                        title: "Favourites"
                        Layout.fillWidth: true
                        CountBadge { count: 4; noun: "unread" }
                    }
                    SectionHeader {
                        objectName: "headerExpanded"
                        title: "On My Computer"
                        isExpanded: true
                        Layout.fillWidth: true
                        CountBadge { count: 27; style: "capsule"; noun: "unread" }
                    }
                    SectionHeader {
                        objectName: "headerCollapsed"
                        title: "Smart Folders"
                        isExpanded: false
                        Layout.fillWidth: true
                    }
                }
                Group {
                    title: "Search fields"
                    Specimen {
                        label: "empty; with text; the one to type into"
                        PaperSearchField { objectName: "searchEmpty"; width: 150; prompt: "Search" }
                        PaperSearchField { objectName: "searchFilled"; width: 150; prompt: "Filter"; text: "invoice" }
                        PaperSearchField { objectName: "searchTyped"; width: 320; prompt: "Search all mail" }
                    }
                }
                Group {
                    title: "Icon buttons"
                    Specimen {
                        label: "toolbar buttons (tooltip with shortcut), quiet disabled"
                        ToolbarIconButton { objectName: "toolbarReply"; title: "Reply"; symbol: "arrowshape.turn.up.left"; shortcut: "⌘R" }
                        ToolbarIconButton { objectName: "toolbarArchive"; title: "Archive"; symbol: "archivebox"; shortcut: "E" }
                        ToolbarIconButton { title: "Delete"; symbol: "trash"; role: "destructive" }
                        QuietIconButton { objectName: "quietDisabled"; symbol: "flag"; size: 28; enabled: false }
                    }
                }
                Group {
                    title: "Rows"
                    Repeater {
                        model: [
                            { label: "Resting row", selected: false, hovering: false, emphasized: false },
                            { label: "Hovered row", selected: false, hovering: true, emphasized: false },
                            { label: "Selected row", selected: true, hovering: false, emphasized: false },
                            { label: "Selected, emphasized", selected: true, hovering: true, emphasized: true }
                        ]
                        Item {
                            required property var modelData
                            required property int index
                            objectName: "catalogueRow"
                            Layout.fillWidth: true
                            implicitHeight: 34
                            RowHighlight {
                                anchors.fill: parent
                                isSelected: parent.modelData.selected
                                isHovering: parent.modelData.hovering || rowHover.hovered
                                emphasized: parent.modelData.emphasized
                                cornerRadius: 6
                            }
                            HoverHandler { id: rowHover }
                            Text {
                                textFormat: Text.PlainText
                                anchors.left: parent.left
                                anchors.leftMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData.label
                                font: Theme.tokenFont("rowSubjectPlain")
                                color: parent.modelData.emphasized ? "white" : Theme.colors.ink
                            }
                            HoverActionStrip {
                                objectName: "hoverStrip"
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                visible: parent.modelData.hovering || parent.modelData.selected || rowHover.hovered
                                selectedRow: parent.modelData.emphasized
                                actions: [
                                    { title: "Archive", symbol: "archivebox", shortcut: "E" },
                                    { title: "Flag", symbol: "flag", tint: Theme.colors.flag },
                                    { title: "Delete", symbol: "trash", shortcut: "⌫" }
                                ]
                            }
                        }
                    }
                }
                Group {
                    title: "Banners"
                    ErrorBanner {
                        objectName: "bannerWarning"
                        Layout.fillWidth: true
                        message: "The message to Lena couldn't be sent: the server refused the connection."
                        severity: "warning"
                        actionTitle: "Retry"
                        action: () => {}
                        dismiss: () => {}
                    }
                    ErrorBanner {
                        objectName: "bannerInfo"
                        Layout.fillWidth: true
                        message: "You're offline. Changes are sent when you're back."
                        severity: "info"
                        dismiss: () => {}
                    }
                }
            }

            // ----- Badges, pills, chips, keys, empty states -----
            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14

                Group {
                    title: "Counts and labels"
                    Specimen {
                        label: "badges: plain, emphasized, capsule, 999+; on a selected row"
                        CountBadge { objectName: "badgePlain"; count: 7 }
                        CountBadge { count: 42; emphasized: true }
                        CountBadge { count: 128; style: "capsule" }
                        CountBadge { objectName: "badgeCapped"; count: 1200; style: "capsule"; emphasized: true }
                        CountBadge { objectName: "badgeZero"; count: 0 }
                        SelectedRow {
                            CountBadge { count: 5; emphasized: true; selectedRow: true }
                            CountBadge { count: 31; style: "capsule"; selectedRow: true }
                        }
                    }
                    Specimen {
                        label: "label pills: regular, small, removable; on a selected row"
                        LabelPill { text: "Travel"; tint: Blocks.accountColor(5, Theme.dark); symbol: "tag" }
                        LabelPill { text: "Receipts"; tint: Blocks.accountColor(4, Theme.dark); size: "small" }
                        LabelPill { objectName: "pillRemovable"; text: "Family"; tint: Blocks.accountColor(3, Theme.dark); remove: () => {} }
                        SelectedRow {
                            LabelPill { text: "Work"; tint: Theme.colors.accent; selectedRow: true; symbol: "tag"; remove: () => {} }
                        }
                    }
                }
                Group {
                    title: "Attachments"
                    Specimen {
                        label: "regular with size, risky script, compact; chip row of five, limit three"
                        PaperAttachmentChip { objectName: "chipPdf"; name: "Quarterly report 2026 final.pdf"; byteCount: 482113; action: () => {} }
                        PaperAttachmentChip { name: "install.sh"; byteCount: 2048; risky: true; action: () => {} }
                        PaperAttachmentChip { name: "holiday.heic"; style: "row" }
                        AttachmentChipRow {
                            objectName: "chipRow"
                            names: ["agenda.docx", "budget.xlsx", "slides.key", "photo.jpg", "notes.txt"]
                            limit: 3
                            open: index => {}
                        }
                        SelectedRow {
                            AttachmentChipRow { names: ["invite.ics", "map.png"]; limit: 1; selectedRow: true }
                        }
                    }
                }
                Group {
                    title: "Key caps"
                    Specimen {
                        label: "chord Ctrl K, sequence g i, from text ⇧⌘R, a word"
                        KeycapHint { objectName: "keysChord"; text: "⌘K" }
                        KeycapHint { objectName: "keysSequence"; keys: ["g", "i"]; isSequence: true }
                        KeycapHint { text: "⇧⌘R" }
                        KeycapHint { keys: ["Esc"] }
                    }
                }
                Group {
                    title: "Empty and loading"
                    Specimen {
                        label: "line art: envelope, tray, magnifier, symbol"
                        LineArtView { objectName: "artEnvelope"; art: "envelope"; size: 40 }
                        LineArtView { art: "tray"; size: 40 }
                        LineArtView { art: "magnifier"; size: 40 }
                        LineArtView { art: "symbol"; symbol: "paperplane"; size: 40 }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: emptyState.implicitHeight
                        radius: 8
                        color: Theme.colors.page
                        border.width: 1
                        border.color: Theme.colors.rule
                        EmptyStateView {
                            id: emptyState
                            objectName: "emptyState"
                            anchors.fill: parent
                            art: "tray"
                            title: "No Messages"
                            message: "Mail that arrives in this mailbox shows here."
                            actionTitle: "Get Mail"
                            action: () => {}
                            secondaryTitle: "Settings"
                            secondaryAction: () => {}
                        }
                    }
                    LoadingState { objectName: "loadingState"; Layout.fillWidth: true; message: "Loading messages…" }
                }
            }
        }

    }
}
