// Text a person reads and may select but never edits (a message body, a summary's sentence): a
// screen reader finds it as read-only text named by all of it (Qt 6.4 answers an empty text for a
// read-only text edit, so the name carries the words).
// Usage: ReadOnlyText { text: reader.bodyText; width: 600; color: Theme.colors.ink }
import QtQuick

TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    Accessible.role: Accessible.EditableText
    Accessible.readOnly: true
    Accessible.multiLine: true
    Accessible.name: text
}
