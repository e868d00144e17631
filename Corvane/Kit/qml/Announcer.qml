// What assistive technology is told without a focus change. Qt 6.4 has no announcement event, so
// this is a notification out of sight that shows afresh with each text: a screen reader speaks a
// notification when it shows. It never takes the focus.
// Usage: Announcer { id: announcer }   …   announcer.say("3 conversations selected")
import QtQuick

Text {
    id: announcer
    function say(message) {
        visible = false
        text = message
        visible = message.length > 0
    }
    textFormat: Text.PlainText
    width: 1; height: 1
    x: -10; y: -10
    color: "transparent"
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: text
}
