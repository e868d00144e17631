// The onboarding theme value (TandrelOnboardingThemeKey) handed down the onboarding's views.
// Every colour, radius and line width of the kit's onboarding, and a hook that styles its
// buttons. The defaults follow the kit's tokens and the appearance; an app changes the look of the
// whole onboarding by handing the view a theme with other values. A transparent colour stands
// for "absent": the fallback named beside it applies.
import QtQuick
import Corvane.Kit

QtObject {
    property color accent: Theme.flat.accent
    property color background: "transparent"   // absent: the kit's background token
    property color icon: "transparent"         // absent: accent
    property color iconTile: "transparent"     // absent: no tile behind icons
    property real iconTileRadius: 8
    property color secondaryText: Theme.tokens.textSecondary
    property color cardFill: Theme.alpha(Theme.tokens.text, 0.04)
    property color cardBorder: Theme.alpha(Theme.tokens.text, 0.1)
    property real cardRadius: 10
    property real hairline: 1
    property color separator: "transparent"    // absent: the kit's divider
    // The platform's adaptive yellow.
    property color tipIcon: Theme.dark ? "#FFD60A" : "#FFCC00"
    property color warning: Theme.colors.flag
    property color success: Theme.colors.success
    property color currentDot: "transparent"   // absent: accent
    property color otherDot: Theme.alpha(Theme.tokens.textSecondary, 0.35)
    // Styles each onboarding button: a Component with `text`, `prominent` and a `clicked` signal;
    // null keeps the kit's button.
    property Component styleButton: null

    readonly property color iconColor: icon.a > 0 ? icon : accent
    readonly property color backgroundColor: background.a > 0 ? background : Theme.tokens.background
    readonly property bool hasIconTile: iconTile.a > 0
    readonly property color currentDotColor: currentDot.a > 0 ? currentDot : accent

    function stateColor(role) {
        return role === "success" ? success : role === "warning" ? warning : secondaryText
    }
}
