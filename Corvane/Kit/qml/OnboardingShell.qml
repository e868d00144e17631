// The paged frame (OnboardingScaffold) of the welcome flow and of the kit's onboarding alike.
// The frame of a paged onboarding: the page area, where the incoming page slides in from the side
// it comes from and fades in while the outgoing one fades out; a separator; the footer with the
// page dots, Back and Continue or the finishing button. Return presses the main button, the arrow
// keys page where they can (a focused text field keeps them), Escape leaves. What each button
// says and does comes from `shell` (a TandrelOnboardingShell); the pages are this item's children,
// one per page in order.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: root
    required property QtObject shell
    default property list<Item> pages
    property int shownPage: -1
    // A TandrelOnboardingTheme for the background and the page dots; none: the kit's colours.
    property QtObject theme: null

    Rectangle { anchors.fill: parent; color: root.theme ? root.theme.backgroundColor : Theme.tokens.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: pageArea
            objectName: "onboardingPages"
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Rectangle {
            height: Theme.flat.hairline
            color: Theme.flat.hairlineBorder
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.leftMargin: 20; Layout.rightMargin: 20
            Layout.topMargin: 14; Layout.bottomMargin: 14

            Row {
                objectName: "pageDots"
                spacing: 7
                Accessible.role: Accessible.StaticText
                Accessible.name: root.shell.pageLabel
                Repeater {
                    model: root.shell.pageCount
                    Rectangle {
                        required property int index
                        width: 7; height: 7; radius: 3.5
                        color: root.theme ? (index === root.shell.page ? root.theme.currentDotColor : root.theme.otherDot)
                                          : index === root.shell.page ? Theme.flat.accent
                                                                      : Theme.alpha(Theme.tokens.textSecondary, 0.35)
                        Accessible.ignored: true
                    }
                }
            }
            Item { Layout.fillWidth: true }
            TandrelButton {
                objectName: "backButton"
                text: qsTr("Back")
                kind: "quiet"
                visible: root.shell.backShown
                onClicked: root.shell.perform("back")
            }
            TandrelButton {
                id: forwardButton
                objectName: "forwardButton"
                text: root.shell.mainTitle
                kind: root.shell.mainIsPrimary ? "prominent" : "quiet"
                onClicked: root.shell.pressMain()
            }
        }
    }

    Shortcut { sequences: ["Return", "Enter"]; onActivated: root.shell.pressMain() }
    Shortcut { sequence: "Left"; enabled: root.shell.leftArrowEnabled; onActivated: root.shell.pressKey("left") }
    Shortcut { sequence: "Right"; enabled: root.shell.rightArrowEnabled; onActivated: root.shell.pressKey("right") }
    Shortcut { sequence: "Escape"; onActivated: root.shell.pressKey("escape") }

    // Each page fills the area inside its margins; only the shown one (and one fading out) is visible.
    Component.onCompleted: {
        for (let i = 0; i < pages.length; ++i) {
            const page = pages[i]
            page.parent = pageArea
            page.y = 28
            page.width = Qt.binding(() => pageArea.width - 80)
            page.height = Qt.binding(() => pageArea.height - 28)
            page.x = 40
            page.visible = false
        }
        show(shell.page, false)
    }

    Connections {
        target: root.shell
        function onPageChanged() { root.show(root.shell.page, true) }
    }

    // The keys: on the main button as the window opens with nothing focused, and back there when
    // the page that held them goes. Each page turned to is said, since the button that turned it
    // keeps the keys and a screen reader hears no change of its own.
    Announcer { id: pageAnnouncer; objectName: "onboardingPageAnnouncement" }
    Connections {
        target: root.Window.window
        function onActiveChanged() { root.keepKeys() }
    }
    function keepKeys() {
        const window = root.Window.window
        if (!window || !window.active) return
        const focused = window.activeFocusItem
        if (focused && focused !== window.contentItem && focused.visible && !onHiddenPage(focused)) return
        forwardButton.forceActiveFocus(Qt.TabFocusReason)
    }
    function onHiddenPage(item) {
        for (let p = item; p; p = p.parent)
            for (let i = 0; i < pages.length; ++i)
                if (pages[i] === p) return i !== shownPage
        return false
    }
    // The text of the page's title (its item named "pageTitle"), or nothing.
    function titleOf(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === "pageTitle" && child.text) return child.text
            const found = titleOf(child)
            if (found.length > 0) return found
        }
        return ""
    }

    NumberAnimation { id: slideIn; property: "x"; to: 40; duration: 300; easing.type: Easing.OutCubic }
    NumberAnimation { id: fadeIn; property: "opacity"; to: 1; duration: 220 }
    NumberAnimation {
        id: fadeOut
        property: "opacity"; to: 0; duration: 150
        onFinished: if (target && target !== root.pages[root.shownPage]) target.visible = false
    }

    function show(index, animated) {
        if (index === shownPage || index < 0 || index >= pages.length) return
        const outgoing = shownPage >= 0 ? pages[shownPage] : null
        const incoming = pages[index]
        shownPage = index
        // Pages left behind by a change still running are gone at once.
        for (let i = 0; i < pages.length; ++i) {
            if (pages[i] !== incoming && pages[i] !== outgoing) pages[i].visible = false
        }
        const animation = shell.pageAnimation
        const duration = animation.spring ? animation.responseMs : animation.durationMs
        if (outgoing) {
            if (animated) {
                fadeOut.stop(); fadeOut.target = outgoing; fadeOut.duration = duration / 2; fadeOut.start()
            } else {
                outgoing.visible = false
            }
        }
        incoming.visible = true
        if (outgoing) {
            const title = titleOf(incoming)
            pageAnnouncer.say(title.length > 0 ? shell.pageLabel + ": " + title : shell.pageLabel)
        }
        Qt.callLater(keepKeys)
        incoming.z = 1
        if (outgoing) outgoing.z = 0
        if (!animated) { incoming.x = 40; incoming.opacity = 1; return }
        incoming.x = 40 + shell.insertionOffset
        incoming.opacity = 0
        slideIn.stop(); slideIn.target = incoming; slideIn.duration = duration; slideIn.start()
        fadeIn.stop(); fadeIn.target = incoming; fadeIn.duration = duration; fadeIn.start()
    }
}
