// The body's text view (ComposeTextView), with the template trigger popup (TemplateTriggerPopup)
// and its list (TemplateTriggerList).
// The message body: a text area whose document the controller edits. Keys go to the controller
// first (the template popup's keys, Ctrl+Return, paste as plain text), files dropped on the body
// are handed to it, the template popup lists the templates a typed ";name" fits, and an inline
// image selected alone shows a frame with a handle that resizes it.
import QtQuick
import QtQuick.Controls
import Corvane.Kit
import Corvane.Writing

Item {
    id: root
    property ComposeEditorController controller: ComposeEditorController {}
    property alias textArea: area
    property string placeholderText: ""
    // The docked reply grows with its text between these; the compose window fills its place.
    property bool growing: false
    property real minimumHeight: 30
    property real maximumHeight: 200
    implicitHeight: growing ? Math.max(minimumHeight, Math.min(maximumHeight, area.implicitHeight)) : 200

    Binding { target: root.controller; property: "secondaryColor"; value: Theme.colors.inkSoft }
    Binding { target: root.controller; property: "linkColor"; value: Theme.colors.accent }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        TextArea.flickable: TextArea {
            id: area
            objectName: "composeBody"
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            persistentSelection: true
            leftPadding: 0
            rightPadding: 0
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.colors.ink
            placeholderText: root.placeholderText
            placeholderTextColor: Theme.colors.inkFaint
            selectionColor: Theme.alpha(Theme.colors.accent, 0.3)
            selectedTextColor: color
            background: null
            Accessible.name: root.controller.accessibleLabel
            Keys.onPressed: (event) => { event.accepted = root.controller.handleKey(event.key, event.modifiers, event.text) }
            // The controller edits the text area it was given first, while that one lives: a
            // second view of the same window (a screenshot's) would otherwise take the draft's
            // body over, loaded empty, and leave the shown one with a document nobody edits.
            onActiveFocusChanged: if (root.controller.textArea === area) root.controller.hasFocus = activeFocus
            Component.onCompleted: if (!root.controller.textArea) root.controller.textArea = area
        }
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list", "image/png", "image/tiff"]
        onDropped: (drop) => {
            const at = area.positionAt(drop.x + flick.contentX, drop.y + flick.contentY)
            if (drop.hasUrls) {
                root.controller.dropFiles(drop.urls, at)
            } else {
                const type = drop.formats.indexOf("image/png") >= 0 ? "image/png" : "image/tiff"
                root.controller.dropImageData(drop.getDataAsArrayBuffer(type), at)
            }
            drop.accept(Qt.CopyAction)
        }
    }

    // The inline image selected alone, with a corner handle that resizes it in proportion.
    Item {
        id: imageFrame
        readonly property int position: area.length >= 0 ? root.controller.selectedImage(area.selectionStart, area.selectionEnd) : -1
        readonly property size imageSize: position >= 0 ? root.controller.imageSize(position) : Qt.size(0, 0)
        readonly property rect after: position >= 0 ? area.positionToRectangle(position + 1) : Qt.rect(0, 0, 0, 0)
        // While the handle is dragged: the size it would give, shown by the frame.
        property size dragSize: Qt.size(0, 0)
        readonly property bool dragging: dragSize.width > 0
        objectName: "inlineImageFrame"
        visible: position >= 0 && imageSize.width > 0
        width: dragging ? dragSize.width : imageSize.width
        height: dragging ? dragSize.height : imageSize.height
        x: after.x - imageSize.width - flick.contentX
        y: after.y + after.height - imageSize.height - flick.contentY

        Rectangle {
            anchors.fill: parent
            anchors.margins: -1
            color: "transparent"
            border.color: Theme.colors.accent
            border.width: 1
        }
        Rectangle {
            objectName: "inlineImageHandle"
            width: 9; height: 9; radius: 2
            x: parent.width - 4.5
            y: parent.height - 4.5
            color: Theme.colors.accent
            border.color: Theme.colors.page
            border.width: 1
            // The press lands a little outside the square too.
            Item {
                anchors.fill: parent
                anchors.margins: -4
                DragHandler {
                    target: null
                    cursorShape: Qt.CrossCursor
                    onTranslationChanged: imageFrame.dragSize = root.controller.resizedImage(
                        imageFrame.position, imageFrame.imageSize.width + translation.x,
                        area.width - area.leftPadding - area.rightPadding)
                    onActiveChanged: if (!active && imageFrame.dragging) {
                        root.controller.resizeImage(imageFrame.position, imageFrame.dragSize.width, imageFrame.dragSize.height)
                        imageFrame.dragSize = Qt.size(0, 0)
                    }
                }
            }
        }
    }

    // The templates a typed ";name" fits, under the trigger, above it when the window is short:
    // each name over its first line, then the keys that insert and close.
    Popup {
        id: templatePopup
        objectName: "templatePopup"
        readonly property rect anchorRect: root.controller.popupAnchor >= 0
            ? area.positionToRectangle(root.controller.popupAnchor) : Qt.rect(0, 0, 0, 0)
        readonly property point below: root.mapToItem(null, anchorRect.x - flick.contentX,
                                                      anchorRect.y + anchorRect.height - flick.contentY)
        readonly property real windowWidth: root.Window.width || root.width
        readonly property real windowHeight: root.Window.height || 1e6
        visible: root.controller.popupVisible && area.activeFocus
        closePolicy: Popup.NoAutoClose
        focus: false
        padding: 4
        width: 300
        x: Math.max(0, Math.min(anchorRect.x - flick.contentX - 4, windowWidth - width - root.mapToItem(null, 0, 0).x))
        y: (below.y + implicitHeight + 4 <= windowHeight) ? anchorRect.y + anchorRect.height - flick.contentY + 4
                                                         : anchorRect.y - flick.contentY - implicitHeight - 4
        background: Rectangle {
            color: Theme.colors.card
            radius: 10
            border.color: Theme.colors.rule
            border.width: 0.75
        }
        contentItem: Column {
            Accessible.role: Accessible.List
            Accessible.name: "Templates"
            Repeater {
                model: root.controller.popupNames.slice(0, 6)
                delegate: Item {
                    id: templateRow
                    required property int index
                    required property string modelData
                    readonly property bool current: index === root.controller.popupIndex
                    objectName: "templatePopupRow"
                    width: templatePopup.availableWidth
                    height: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.selected: current
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: templateRow.current ? Theme.colors.accentWash : "transparent"
                    }
                    Column {
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 8; rightMargin: 8 }
                        spacing: 1
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: templateRow.modelData
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Theme.colors.ink
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: root.controller.popupPreviews[templateRow.index] || ""
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.inkSoft
                        }
                    }
                    HoverHandler { onHoveredChanged: if (hovered) root.controller.highlightTemplate(templateRow.index) }
                    TapHandler { onTapped: root.controller.pickTemplate(templateRow.index) }
                }
            }
            Row {
                width: templatePopup.availableWidth
                height: 22
                leftPadding: 8
                spacing: 4
                Accessible.ignored: true
                KeycapHint { text: "\u21E5"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "to insert"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkFaint
                }
                Item { width: parent.width - x - escHint.width - 8; height: 1 }
                KeycapHint { id: escHint; keys: ["esc"]; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    // The popup's list, said when it opens on new templates.
    Announcer {
        id: popupAnnouncer
        Connections {
            target: root.controller
            function onPopupAnnounced() { popupAnnouncer.say(root.controller.popupAnnouncement) }
        }
    }
}
