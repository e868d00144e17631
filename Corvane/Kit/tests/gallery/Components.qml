import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Corvane.Kit
import "qrc:/corvane/qml"

Window {
    width: 860
    height: 800
    visible: true
    title: "Kit components"
    color: Theme.colors.page

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 22

        TandrelSectionHeader {
            title: "Buttons"
            Layout.fillWidth: true
            Text { text: "hover, focus, press"; font: Theme.font("caption"); color: Theme.colors.inkFaint }
        }
        RowLayout {
            spacing: 14
            TandrelButton { objectName: "prominentButton"; text: "Archive"; kind: "prominent" }
            TandrelButton { objectName: "quietButton"; text: "Reply Later"; kind: "quiet" }
            TandrelButton { objectName: "disabledProminent"; text: "Send"; kind: "prominent"; enabled: false }
            TandrelButton { objectName: "disabledQuiet"; text: "Snooze"; kind: "quiet"; enabled: false }
            TandrelButton { objectName: "greenButton"; text: "Done"; accent: "#17A653" }
        }

        TandrelSectionHeader { title: "Pills and marks"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            TandrelPill { objectName: "tintedPill"; text: "VIP"; systemImage: "star"; tinted: true }
            TandrelPill { text: "Newsletter"; tinted: false }
            TandrelPill { text: "Updates"; systemImage: "bell"; tinted: true; accent: "#0B92AE" }
            TandrelPulseDot { objectName: "pulseDot"; size: 8 }
            Text { text: "Syncing"; font: Theme.font("callout"); color: Theme.colors.inkSoft }
            Item { width: 12; height: 1 }
            TandrelRollingNumber { id: unread; objectName: "unreadNumber"; value: 128 }
            TandrelCheckPop { objectName: "checkPop"; trigger: unread.value }
            TandrelButton {
                objectName: "countButton"
                text: "Mark Read"
                kind: "quiet"
                onClicked: unread.value = unread.value - 1
            }
        }

        TandrelSectionHeader { title: "Cards"; Layout.fillWidth: true }
        RowLayout {
            spacing: 18
            TandrelCard {
                objectName: "liftingCard"
                Layout.preferredWidth: 250
                Column {
                    spacing: 6
                    Text { text: "Weekly report"; font: Theme.font("headline"); color: Theme.colors.ink }
                    Text { text: "Numbers for the week are in."; font: Theme.font("callout"); color: Theme.colors.inkSoft }
                    Text { text: "1 284 opened · 312 replied"; font: Theme.font("callout", true); color: Theme.colors.inkFaint }
                }
            }
            TandrelCard {
                lifts: false
                Layout.preferredWidth: 250
                Column {
                    spacing: 6
                    Text { text: "Flat card"; font: Theme.font("headline"); color: Theme.colors.ink }
                    Text { text: "Stays put under the pointer."; font: Theme.font("callout"); color: Theme.colors.inkSoft }
                }
            }
            TandrelAppear {
                index: 2
                TandrelShimmer {
                    TandrelCard {
                        objectName: "appearingCard"
                        lifts: false
                        width: 200
                        Text { text: "Rises into place"; font: Theme.font("headline"); color: Theme.colors.ink }
                    }
                }
            }
        }

        TandrelSectionHeader { title: "Mailboxes"; Layout.fillWidth: true }
        Grid {
            objectName: "glyphGrid"
            columns: 4
            columnSpacing: 18
            rowSpacing: 10
            Repeater {
                model: mailboxGlyphs
                Row {
                    required property var modelData
                    spacing: 8
                    width: 180
                    KitSymbol { symbol: modelData.symbol; color: Theme.colors[modelData.tint]; size: 16 }
                    Text {
                        objectName: "glyphTitle"
                        text: modelData.title
                        font: Theme.tokenFont("itemLabel")
                        color: Theme.colors.ink
                    }
                }
            }
            Row {
                spacing: 8
                KitSymbol { objectName: "missingSymbol"; symbol: "no.such.symbol"; color: Theme.colors.alert }
                Text { text: "(no entry)"; font: Theme.tokenFont("itemLabel"); color: Theme.colors.inkFaint }
            }
        }

        TandrelCard {
            lifts: false
            padding: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            TandrelEmptyState {
                objectName: "emptyState"
                width: parent.width
                height: parent.height
                systemImage: "tray"
                title: "Inbox Zero"
                message: "Nothing new. Messages that arrive show up here, newest first, with the ones that need you on top."
                TandrelButton { text: "Check Now"; kind: "quiet" }
            }
        }
    }
}
