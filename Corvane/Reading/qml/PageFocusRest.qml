import QtQuick
import QtWebEngine

// A message page's own focus while its view hasn't the keys: it rests at the page's top, so a
// screen reader meets one focused element, the one that has them. Keys given up with the window
// come back to the element the page had.
QtObject {
    id: rest
    // The page's view, and the reader that holds the scripts for it.
    required property WebEngineView view
    required property var reader
    property bool leftWithWindow: false

    function restFocus() {
        if (reader.focusRestScript.length > 0) view.runJavaScript(reader.focusRestScript, WebEngineScript.ApplicationWorld)
    }

    property Connections watch: Connections {
        target: rest.view
        function onActiveFocusChanged() {
            if (!rest.view.activeFocus) {
                rest.leftWithWindow = !rest.view.Window.active
                rest.restFocus()
            } else if (rest.leftWithWindow && rest.reader.focusBackScript.length > 0) {
                rest.leftWithWindow = false
                rest.view.runJavaScript(rest.reader.focusBackScript, WebEngineScript.ApplicationWorld)
            }
        }
    }
}
