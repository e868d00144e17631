// The soft-glass segmented picker: a capsule track with one capsule segment per option and a
// raised pill behind the selected one that slides to a newly selected segment. Segments are
// buttons: a click, or Space on the focused segment, selects. A selection that is none of the
// options selects nothing and shows no pill.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: root
    property var options: []
    property string selection
    // The option's label; by default the option itself.
    property var label: function(option) { return option }
    readonly property int selectedIndex: SoftGlass.segmentIndex(options, selection)
    readonly property var pill: SoftGlass.segmentPill(Theme.dark)
    readonly property var curve: SoftGlass.curve("selection", SoftGlass.reduceMotion)
    // Reads the count so the binding runs again once the segments exist.
    readonly property Item selectedSegment: selectedIndex >= 0 && selectedIndex < segments.count
                                            ? segments.itemAt(selectedIndex) : null

    implicitWidth: row.implicitWidth + 6
    // Segments have a fixed height; with none the track closes round an empty row.
    implicitHeight: options.length > 0 ? 26 + 6 : 6
    Accessible.role: Accessible.PageTabList

    Rectangle {
        objectName: "segmentedTrack"
        anchors.fill: parent
        radius: height / 2
        color: SoftGlass.fill("track", Theme.dark, SoftGlass.increasedContrast)
    }
    Item {
        id: pillLayer
        x: 3
        y: 3
        Item {
            id: pillShape
            visible: root.selectedSegment !== null
            x: root.selectedSegment ? root.selectedSegment.x : 0
            width: root.selectedSegment ? root.selectedSegment.width : 0
            height: 26
            Behavior on x {
                enabled: !SoftGlass.reduceMotion
                NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing }
            }
            Behavior on width {
                enabled: !SoftGlass.reduceMotion
                NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing }
            }
            SoftShadowOnly {
                anchors.fill: parent
                radius: height / 2
                cutOut: false
                shadow: ({ visible: true, contact: root.pill.pillShadow, ambient: { opacity: 0, radius: 0, y: 0 } })
            }
            Rectangle {
                objectName: "segmentedPill"
                anchors.fill: parent
                radius: height / 2
                antialiasing: true
                color: root.pill.pillFill
                border.width: root.pill.hasPillOutline ? 1 : 0
                border.color: root.pill.pillOutline
            }
        }
    }
    Row {
        id: row
        x: 3
        y: 3
        spacing: 2
        Repeater {
            id: segments
            model: root.options
            delegate: SoftHover {
                id: segment
                required property var modelData
                required property int index
                readonly property bool selected: index === root.selectedIndex
                effect: "fill"
                radius: 13
                isEnabled: !selected
                width: button.implicitWidth
                height: 26
                // A radio button, so that a screen reader says which segment is chosen: a Qt Quick
                // control gives its own role over the one set here once accessibility is on, and a
                // plain button's is "push button", which has no chosen state.
                RadioButton {
                    id: button
                    objectName: "segment"
                    text: root.label(segment.modelData)
                    width: parent.width
                    height: 26
                    implicitWidth: caption.implicitWidth + 24
                    focusPolicy: Qt.StrongFocus
                    // Its ring is shaped to it; the window's ring leaves it alone.
                    readonly property bool ownFocusRing: true
                    checkable: false
                    autoExclusive: false
                    checked: segment.selected
                    indicator: null
                    padding: 0
                    Accessible.checkable: true
                    Accessible.checked: segment.selected
                    onClicked: if (!segment.selected) root.selection = segment.modelData
                    contentItem: Text {
                        id: caption
                        objectName: "segmentLabel"
                        text: button.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        maximumLineCount: 1
                        color: SoftGlass.segmentLabel(segment.selected, Theme.dark)
                    }
                    background: Rectangle {
                        objectName: "focusRing"
                        anchors.fill: parent
                        anchors.margins: -2
                        radius: height / 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
                        visible: button.visualFocus
                    }
                }
            }
        }
    }
}
