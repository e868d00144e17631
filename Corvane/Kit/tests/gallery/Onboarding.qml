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
        // "tiled": an app's own look, icons on tiles, its own dots and separators.
        theme: Qt.application.arguments.indexOf("tiled") >= 0 ? tiled : plain
        TandrelOnboardingTheme { id: plain }
        TandrelOnboardingTheme {
            id: tiled
            icon: "white"
            iconTile: "#0B92AE"
            iconTileRadius: 7
            currentDot: "#0B92AE"
            separator: "#0B92AE"
            hairline: 2
        }
    }
    Text {
        objectName: "finishCount"
        text: window.finished
        visible: window.finished > 0
        color: Theme.tokens.textSecondary
    }
}
