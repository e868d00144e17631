// The kit's catalogue window for reviewing the look: the soft-glass components on one page and
// the app's blocks on a second, in the person's light or dark appearance.
import QtQuick
import QtQuick.Window
import Corvane.Kit

Window {
    id: window
    objectName: "catalogueWindow"
    property int page: 0
    readonly property var pages: ["Soft glass", "App blocks"]

    width: 720
    height: 1000
    minimumWidth: 640
    minimumHeight: 760 + header.height
    visible: true
    title: "Kit Catalogue"
    color: Theme.tokens.background

    TandrelThemed {
        anchors.fill: parent
        Rectangle {
            id: header
            width: parent.width
            height: 44
            color: Theme.tokens.sidebar
            Row {
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: window.pages
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        readonly property bool current: index === window.page
                        objectName: "cataloguePage"
                        width: tabText.implicitWidth + 28
                        height: 28
                        radius: 14
                        color: current ? Theme.alpha(Theme.tokens.accent, 0.16)
                                       : tabHover.hovered ? SoftGlass.fill("hover", Theme.dark, false) : "transparent"
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData
                        Text {
                            textFormat: Text.PlainText
                            id: tabText
                            objectName: "cataloguePageTitle"
                            anchors.centerIn: parent
                            text: modelData
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: parent.current ? Theme.tokens.accent : Theme.tokens.textSecondary
                        }
                        HoverHandler { id: tabHover }
                        TapHandler { onTapped: window.page = index }
                    }
                }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.tokens.separator }
        }

        SoftGlassCatalog {
            anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            visible: window.page === 0
        }
        Loader {
            objectName: "blocksPage"
            anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            visible: window.page === 1
            active: window.page === 1
            source: "qrc:/corvane/qml/KitBlocksCatalogue.qml"
        }
    }
}
