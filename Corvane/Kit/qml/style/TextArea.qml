// Fusion's TextArea with a plain placeholder (TextField.qml says why it is made from the template).
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl

T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 6
    leftPadding: padding + 4
    color: control.palette.text
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    placeholderTextColor: control.palette.placeholderText

    // An editor of a whole text types Tab as a tab, so Ctrl+Tab and Ctrl+Shift+Tab are the way on
    // to the next or back to the previous control, as in the desktop's other text areas, and a
    // screen reader is told so. A field for one short text (a reply, a signature) is left with
    // Tab and Shift+Tab as a line is (`tabTypes` false); Ctrl+Tab leaves it too.
    property bool tabTypes: true
    readonly property string leaveHint: tabTypes && !readOnly ? "Tab types a tab; Control Tab moves on" : ""
    // The placeholder only while the area is empty, and set back over the one Qt hands over, as a
    // field's (TextField.qml says why).
    readonly property string accessiblePrompt: length > 0 || preeditText.length > 0 ? "" : placeholderText
    readonly property string accessibleDescription: [accessiblePrompt, leaveHint].filter((part) => part.length > 0).join(". ")
    Accessible.description: accessibleDescription
    Accessible.onDescriptionChanged: {
        if (Accessible.description !== accessibleDescription) Accessible.description = Qt.binding(() => accessibleDescription)
    }
    function leave(forward) {
        const next = control.nextItemInFocusChain(forward)
        if (next && next !== control) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Keys.onTabPressed: (event) => {
        event.accepted = !control.tabTypes || (event.modifiers & Qt.ControlModifier) !== 0
        if (event.accepted) control.leave((event.modifiers & Qt.ShiftModifier) === 0)
    }
    Keys.onBacktabPressed: (event) => {
        event.accepted = !control.tabTypes || (event.modifiers & Qt.ControlModifier) !== 0
        if (event.accepted) control.leave(false)
    }

    PlaceholderText {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
    }
}
