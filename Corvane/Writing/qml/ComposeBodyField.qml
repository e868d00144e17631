// The body of a compose window: the whole text in one editor, bound to the window's model. One
// component, so a richer editor can take its place.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ScrollView {
    id: body
    required property var compose
    property alias editor: area

    clip: true
    TextArea {
        id: area
        objectName: "bodyField"
        text: body.compose.body
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        textFormat: TextEdit.PlainText
        leftPadding: 20
        rightPadding: 20
        topPadding: 12
        bottomPadding: 12
        background: null
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.colors.ink
        selectionColor: Theme.colors.selection
        Accessible.name: "Message"
        onTextChanged: if (text !== body.compose.body) body.compose.body = text
    }
}
