// The window an onboarding presenter shows: fixed at the content size, not resizable, its root
// themed, holding the kit's onboarding view over `view`.
import QtQuick
import QtQuick.Window
import Corvane.Kit

Window {
    id: window
    objectName: "onboardingPresenterWindow"
    property QtObject view: null
    property int contentWidth: 640
    property int contentHeight: 480

    width: contentWidth; height: contentHeight
    minimumWidth: contentWidth; maximumWidth: contentWidth
    minimumHeight: contentHeight; maximumHeight: contentHeight
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.WindowMinimizeButtonHint
    color: Theme.tokens.background

    TandrelThemed {
        anchors.fill: parent
        Loader {
            anchors.fill: parent
            active: window.view !== null
            sourceComponent: TandrelOnboardingView { view: window.view }
        }
    }
}
