// Each row of the permissions card (PermissionRow) is drawn here.
// The kit's three-page onboarding in the onboarding shell: a welcome page (picture, title,
// tagline, highlights), a permissions page (introduction, a card of permission rows, an optional
// tip) and a last page. `view` is a TandrelOnboardingView; the look comes from `theme`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: root
    required property QtObject view
    property TandrelOnboardingTheme theme: TandrelOnboardingTheme {}
    // A picture for the top of the welcome page; none: the app's icon.
    property Component illustration: null
    // Something to place under the last page's text.
    property Component finalPageAccessory: null

    implicitWidth: 640
    implicitHeight: 480

    // A button styled by the theme's hook, or the kit's.
    component StyledButton: Loader {
        id: styled
        property string text
        property bool prominent: false
        property string help
        signal clicked()
        sourceComponent: root.theme.styleButton ? root.theme.styleButton : kitButton
        onLoaded: {
            item.text = Qt.binding(() => styled.text)
            if (item.prominent !== undefined) item.prominent = Qt.binding(() => styled.prominent)
            if (item.help !== undefined) item.help = Qt.binding(() => styled.help)
            item.clicked.connect(styled.clicked)
        }
    }
    Component {
        id: kitButton
        TandrelButton {
            property bool prominent
            property string help
            kind: prominent ? "prominent" : "quiet"
            ToolTip.text: help
            ToolTip.visible: hovered && help.length > 0
            ToolTip.delay: 700
        }
    }
    component PageText: Label {
        font.family: Theme.fontFamily
        color: Theme.tokens.text
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    OnboardingShell {
        anchors.fill: parent
        shell: root.view.shell
        theme: root.theme

        ColumnLayout {   // welcome
            spacing: 14
            Loader {
                sourceComponent: root.illustration ? root.illustration : appIcon
                Layout.alignment: Qt.AlignHCenter
                Accessible.ignored: true
            }
            PageText {
                objectName: "onboardingTitle"
                text: root.view.welcomeTitle
                font.pixelSize: 26
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
            }
            PageText {
                text: root.view.tagline
                font.pixelSize: 15
                color: root.theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: 12
                Layout.topMargin: 10
                Layout.maximumWidth: 440
                Layout.alignment: Qt.AlignHCenter
                Repeater {
                    model: root.view.highlights
                    RowLayout {
                        required property var modelData
                        spacing: 12
                        Layout.fillWidth: true
                        OnboardingIcon {
                            theme: root.theme
                            systemImage: modelData.systemImage
                            // With a tile the text centres on the icon; otherwise it starts level with it.
                            Layout.alignment: root.theme.hasIconTile ? Qt.AlignVCenter : Qt.AlignTop
                        }
                        PageText {
                            objectName: "highlightText"
                            text: modelData.text
                            font.pixelSize: 13
                            Layout.fillWidth: true
                            Layout.alignment: root.theme.hasIconTile ? Qt.AlignVCenter : Qt.AlignTop
                            Layout.topMargin: root.theme.hasIconTile ? 0 : 5
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {   // permissions
            spacing: 14
            PageText {
                objectName: "onboardingTitle"
                text: root.view.permissionsTitle
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            PageText {
                text: root.view.permissionsIntro
                font.pixelSize: 13
                color: root.theme.secondaryText
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "permissionsCard"
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight
                radius: root.theme.cardRadius
                color: root.theme.cardFill
                border.width: root.theme.hairline
                border.color: root.theme.cardBorder
                ColumnLayout {
                    id: rows
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: root.view.rows
                        ColumnLayout {
                            id: row
                            required property var modelData
                            required property int index
                            spacing: 0
                            Layout.fillWidth: true
                            OnboardingSeparator {
                                theme: root.theme
                                visible: row.index > 0
                                Layout.fillWidth: true
                            }
                            RowLayout {
                                spacing: 12
                                Layout.fillWidth: true
                                Layout.leftMargin: 14; Layout.rightMargin: 14
                                Layout.topMargin: 12; Layout.bottomMargin: 12
                                OnboardingIcon {
                                    theme: root.theme
                                    systemImage: row.modelData.systemImage
                                    glyphSize: 26
                                    size: 32
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    PageText {
                                        objectName: "permissionTitle"
                                        text: row.modelData.title
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                        Layout.fillWidth: true
                                    }
                                    PageText {
                                        text: row.modelData.detail
                                        font.pixelSize: 12
                                        color: root.theme.secondaryText
                                        Layout.fillWidth: true
                                    }
                                }
                                Row {
                                    spacing: 4
                                    Layout.leftMargin: 8
                                    KitSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: row.modelData.stateSymbol
                                        size: 13
                                        color: root.theme.stateColor(row.modelData.stateColor)
                                    }
                                    PageText {
                                        objectName: "permissionState"
                                        text: row.modelData.stateLabel
                                        font.pixelSize: 12
                                        wrapMode: Text.NoWrap
                                        color: root.theme.stateColor(row.modelData.stateColor)
                                    }
                                }
                                StyledButton {
                                    objectName: "permissionAction"
                                    visible: row.modelData.needsAction
                                    text: row.modelData.actionTitle
                                    prominent: true
                                    help: row.modelData.actionHelp
                                    onClicked: root.view.act(row.index)
                                }
                            }
                        }
                    }
                }
            }
            RowLayout {
                visible: root.view.hasTip
                spacing: 8
                Layout.fillWidth: true
                KitSymbol {
                    symbol: "lightbulb"
                    size: 14
                    color: root.theme.tipIcon
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                }
                PageText {
                    objectName: "permissionsTip"
                    text: root.view.tip
                    font.pixelSize: 12
                    color: root.theme.secondaryText
                    Layout.fillWidth: true
                }
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {   // last page
            spacing: 14
            Item { Layout.fillHeight: true }
            KitSymbol {
                symbol: root.view.lastSymbol
                size: 54
                color: root.theme.iconColor
                Layout.alignment: Qt.AlignHCenter
                Accessible.ignored: true
            }
            PageText {
                objectName: "onboardingTitle"
                text: root.view.lastTitle
                font.pixelSize: 26
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
            }
            PageText {
                text: root.view.lastMessage
                font.pixelSize: 15
                color: root.theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                Layout.maximumWidth: 440
                Layout.alignment: Qt.AlignHCenter
            }
            Loader {
                active: root.finalPageAccessory !== null
                sourceComponent: root.finalPageAccessory
                Layout.topMargin: 16
                Layout.alignment: Qt.AlignHCenter
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: appIcon
        Image {
            source: "qrc:/corvane/icons/app.tandrel.corvane.svg"
            sourceSize: Qt.size(192, 192)
            width: 96
            height: 96
            smooth: true
            mipmap: true
        }
    }
}
