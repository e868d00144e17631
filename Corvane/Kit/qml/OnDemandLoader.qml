// A Loader whose view is compiled the first time it is needed, not with the file that holds it
// (a view named inline is compiled with its holder, loaded or not): each time `active` turns true
// it makes `file` with `properties`, which may hold bindings (Qt.binding). Views are siblings in
// the resources, so `file` is a bare file name.
import QtQuick

Loader {
    id: loader
    required property string file
    property var properties: ({})

    function make() {
        if (active && String(source) === "") setSource(file, properties)
    }
    onActiveChanged: make()
    Component.onCompleted: make()
}
