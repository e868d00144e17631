// The key capture of a key cap that records: the cap hands it every key while it records
// (Keys.forwardTo), and it gives them to the shortcut recorder, which takes them all. It has no
// size and never holds the focus, so the cap keeps it: its ring, and a screen reader, stay on the
// cap being recorded.
// Usage: KeyCapture { id: capture; recording: cap.recording }   (on the cap) Keys.forwardTo: [capture]
import QtQuick

Item {
    id: capture
    property bool recording: false
    width: 0
    height: 0
    Keys.onPressed: (event) => {
        if (capture.recording) event.accepted = shortcutRecorder.key(event.key, event.modifiers, event.text)
    }
    Keys.onReleased: (event) => { if (capture.recording) event.accepted = true }
}
