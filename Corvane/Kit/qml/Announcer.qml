// What assistive technology is told without a focus change. Qt 6.4 has no announcement event, so
// this is a notification out of sight that shows afresh with each text: a screen reader speaks a
// notification when it shows. It never takes the focus.
// Each text is said once, without its surroundings:
// - it shows in its window's content item, outside the view that says it, since a screen reader
//   says a notification inside a dialog with the window and the dialog before it;
// - it shows on the event loop's next turn, after a focus change made by the same action, whose
//   speech would otherwise cut it off;
// - it hides again once said, so that a view shown again or taken down doesn't show it anew;
// - texts said in one turn are said together, in order.
// Usage: Announcer { id: announcer }   …   announcer.say("3 conversations selected")
import QtQuick

Text {
    id: announcer
    property bool pending: false
    function say(message) {
        if (message.length === 0) return
        if (pending) {
            text = (/[.!?…]$/.test(text) ? text + " " : text + ". ") + message
            return
        }
        visible = false
        text = message
        pending = true
        Qt.callLater(announcer.show)
    }
    function show() {
        pending = false
        const root = announcer.Window.contentItem
        if (root && parent !== root) parent = root
        visible = text.length > 0
        if (visible) said.restart()
    }
    textFormat: Text.PlainText
    width: 1; height: 1
    x: -10; y: -10
    color: "transparent"
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: text
    // Long enough for a screen reader to ask for the text, short of any person's next move.
    Timer { id: said; interval: 1000; onTriggered: announcer.visible = false }
}
