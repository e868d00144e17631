// One entry of a profile tile's menu, shown while the model lists its action.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ThemedMenuItem {
    required property var owner
    required property var tiles
    required property string profileID
    required property string entryAction
    readonly property var entry: owner.entry(entryAction)
    objectName: "tileMenuItem"
    visible: entry !== null
    height: visible ? implicitHeight : 0
    text: entry ? entry.title : ""
    destructive: entry !== null && entry.destructive
    onTriggered: tiles.tileAction(profileID, entryAction)
}
