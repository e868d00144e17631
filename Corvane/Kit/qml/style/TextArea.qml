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

    // Tab types a tab here, so Ctrl+Tab and Ctrl+Shift+Tab are the way on to the next or back to
    // the previous control, as in the desktop's other text areas.
    function leave(forward) {
        const next = control.nextItemInFocusChain(forward)
        if (next && next !== control) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Keys.onTabPressed: (event) => {
        event.accepted = (event.modifiers & Qt.ControlModifier) !== 0
        if (event.accepted) control.leave((event.modifiers & Qt.ShiftModifier) === 0)
    }
    Keys.onBacktabPressed: (event) => {
        event.accepted = (event.modifiers & Qt.ControlModifier) !== 0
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
