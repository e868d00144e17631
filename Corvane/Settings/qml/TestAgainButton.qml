// "Test Again" after a refusal that passes by itself: shown only when `button` (the model's map)
// has a wait; disabled while waiting and while a test runs. The wait starts anew for each failure.
// Usage: TestAgainButton { button: wizard.testAgain; testing: wizard.testing; onTest: wizard.runTest() }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TandrelButton {
    id: control
    property var button: ({})
    property bool testing: false
    property bool waiting: false
    signal test()

    objectName: "testAgain"
    readonly property int wait: button && button.wait ? button.wait : 0
    readonly property string failureKey: button && button.key ? button.key : ""
    visible: wait > 0
    kind: "quiet"
    enabled: !waiting && !testing
    text: waiting ? button.waitingTitle : (button.title || "")
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: waiting ? button.waitingHelp : (button.help || "")
    Accessible.description: waiting ? (button.waitingHint || "") : ""
    onClicked: control.test()

    function restartWait() {
        waiting = wait > 0
        if (waiting) {
            timer.interval = wait * 1000
            timer.restart()
        } else {
            timer.stop()
        }
    }
    onFailureKeyChanged: restartWait()
    onWaitChanged: restartWait()
    Component.onCompleted: restartWait()
    Timer { id: timer; repeat: false; onTriggered: control.waiting = false }
}
