// What assistive technology is told without a focus change. Qt 6.4 has no announcement event, so
// this is a notification out of sight that shows afresh with each text: a screen reader speaks a
// notification when it shows. It never takes the focus.
// Each text is said once, without its surroundings:
// - it lives in its window's content item, outside the view that says it, since a screen reader
//   says a notification inside a dialog with the window and the dialog before it; it moves there
//   as it reaches the window, before it has a text, since a screen reader keeps the first parent
//   it learns;
// - it shows `showsAfter` ms later, after a focus change made by the same action, and later still
//   while that action's stream of changes goes on, once none has come for `quietFor` ms (by
//   `showsBy` ms at the latest; AccessibleQuiet): a screen reader's speech of the focus would
//   otherwise cut it off, and one flooded with changes drops a notification among them;
// - it hides again once said, so that a view shown again or taken down doesn't show it anew;
// - a text said before the last one has shown takes its place (a highlight moved on), unless
//   `joinsWithin` is set: then texts said within that many ms of each other are said together,
//   in order, none cutting off another unsaid; one said `alone` (a new step that makes the last
//   one's news old) takes the place of those before it all the same.
// Usage: Announcer { id: announcer }   …   announcer.say("3 conversations selected")
import QtQuick
import Corvane.Kit

Text {
    id: announcer
    property int joinsWithin: 0
    property int showsAfter: 300
    property int quietFor: 300
    property int showsBy: showsAfter + 2000
    property bool pending: false
    property double shownAt: 0
    function joined(message) { return (/[.!?…]$/.test(text) ? text + " " : text + ". ") + message }
    function say(message, alone) {
        if (message.length === 0) return
        const joining = !alone && joinsWithin > 0 && (pending || (visible && Date.now() - shownAt < joinsWithin))
        visible = false
        text = joining ? joined(message) : message
        pending = true
        later.start()
    }
    function adopt() {
        const root = announcer.Window.contentItem
        if (root && parent !== root) parent = root
    }
    // A turn later: an item taken from its parent while that parent is still being completed
    // leaves the parent's Tab chain stuck (Tab from the field beside it went nowhere).
    function adoptLater() { Qt.callLater(function() { if (announcer) announcer.adopt() }) }
    Component.onCompleted: adoptLater()
    // Hidden before it goes: an item taken down while shown shows once more, nameless, on its way.
    Component.onDestruction: visible = false
    Window.onContentItemChanged: adoptLater()
    function show() {
        pending = false
        adopt()
        visible = text.length > 0
        if (!visible) return
        shownAt = Date.now()
        said.restart()
    }
    textFormat: Text.PlainText
    width: 1; height: 1
    x: -10; y: -10
    color: "transparent"
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: text
    // Long enough for a busy screen reader to reach the showing: one that meets the hiding first
    // drops both, unsaid.
    Timer { id: said; interval: 5000; onTriggered: announcer.visible = false }
    AccessibleQuiet {
        id: later
        soonest: announcer.showsAfter
        quietFor: announcer.quietFor
        latest: announcer.showsBy
        onQuiet: announcer.show()
    }
}
