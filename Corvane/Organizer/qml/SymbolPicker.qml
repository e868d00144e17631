// The symbol of a custom tab or a sidebar filter: a borderless button showing the current symbol
// whose menu offers `choices` as images; choosing one sets `symbol`. A symbol that is not among
// the choices still shows on the button, with no choice marked.
// Usage: SymbolPicker { symbol: editor.symbol; choices: editor.symbolChoices; onSymbolChanged: editor.symbol = symbol }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

AbstractButton {
    id: picker
    property string symbol
    property var choices: []

    objectName: "symbolPicker"
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 4
    implicitWidth: 18 + leftPadding + rightPadding
    implicitHeight: 18 + topPadding + bottomPadding
    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: 600
    ToolTip.text: "Choose a Symbol"
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "Symbol"
    onClicked: menu.visible ? menu.close() : menu.open()

    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            width: 18
            height: 18
            size: 16
            symbol: picker.symbol
            color: Theme.colors.accent
        }
    }
    background: Rectangle {
        radius: 6
        color: Theme.colors.ink
        opacity: Blocks.quietFillOpacity(picker.pressed || menu.visible, picker.hovered)
        border.width: picker.visualFocus ? 2 : 0
        border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
    }

    Popup {
        id: menu
        objectName: "symbolPickerMenu"
        y: picker.height + 4
        padding: 8
        background: Rectangle {
            color: Theme.colors.card
            radius: 8
            border.color: Theme.flat.hairlineBorder
            KitShadow { anchors.fill: parent; radius: 8; z: -1 }
        }
        contentItem: ColumnLayout {
            spacing: 6
            Label {
                text: "Symbol"
                font: Theme.font("subheadline")
                color: Theme.colors.inkSoft
            }
            GridLayout {
                columns: 6
                columnSpacing: 2
                rowSpacing: 2
                Repeater {
                    model: picker.choices
                    delegate: AbstractButton {
                        id: choice
                        required property string modelData
                        readonly property bool current: modelData === picker.symbol
                        objectName: "symbolChoice"
                        implicitWidth: 28
                        implicitHeight: 28
                        hoverEnabled: true
                        checkable: false
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData
                        Accessible.checked: current
                        onClicked: {
                            picker.symbol = modelData
                            menu.close()
                        }
                        contentItem: Item {
                            KitSymbol {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                size: 16
                                symbol: choice.modelData
                                color: choice.current ? Theme.colors.accent : Theme.colors.ink
                            }
                        }
                        background: Rectangle {
                            radius: 6
                            color: choice.current ? Theme.colors.accentWash : Theme.colors.ink
                            opacity: choice.current ? 1 : Blocks.quietFillOpacity(choice.pressed, choice.hovered)
                        }
                    }
                }
            }
        }
    }
}
