// The label of a group that opens to show more (a disclosure group): one control for the keyboard
// and a screen reader, named by what it shows (`Accessible.name`) and told as expanded or
// collapsed, with its chevron pointing down while `expanded`. A click, Space or Return opens or
// closes it (`clicked`); its content follows the chevron in one row.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

AbstractButton {
    id: disclosure
    property bool expanded: false
    default property alias content: row.data
    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.description: expanded ? "Expanded" : "Collapsed"

    contentItem: RowLayout {
        id: row
        spacing: 8
        KitSymbol {
            symbol: disclosure.expanded ? "chevron.down" : "chevron.right"
            size: 10
            color: Theme.colors.inkSoft
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            Accessible.ignored: true
        }
    }
    background: null
}
