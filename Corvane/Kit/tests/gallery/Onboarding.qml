import QtQuick
import QtQuick.Window
import Corvane.Kit
import "qrc:/corvane/qml"

Window {
    id: window
    property int finished: 0
    width: 640
    height: 480
    visible: true
    title: "Onboarding"
    color: Theme.tokens.background

    TandrelOnboardingView {
        anchors.fill: parent
        view: onboardingView
    }
    Text {
        objectName: "finishCount"
        text: window.finished
        visible: window.finished > 0
        color: Theme.tokens.textSecondary
    }
}
