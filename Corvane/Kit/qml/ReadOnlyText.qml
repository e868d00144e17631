// Text a person reads and may select but never edits (a message body, a summary's sentence): a
// screen reader finds it as read-only text named by all of it (Qt 6.4 answers an empty text for a
// read-only text edit, so the name carries the words).
// With `tabStop` it is a line read out on its own, where nothing else in its place takes the keys
// (a pane's figure or its only message): Tab stops on it and rings it, the pointer neither focuses
// nor selects it; give it a name that says what the figure is.
// Usage: ReadOnlyText { text: reader.bodyText; width: 600; color: Theme.colors.ink }
//        ReadOnlyText { text: usage.total; tabStop: true; Accessible.name: "Total " + usage.total }
import QtQuick

TextEdit {
    property bool tabStop: false
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: !tabStop
    activeFocusOnPress: !tabStop
    activeFocusOnTab: tabStop
    wrapMode: TextEdit.Wrap
    Accessible.role: Accessible.EditableText
    Accessible.readOnly: true
    Accessible.multiLine: true
    Accessible.name: text
}
