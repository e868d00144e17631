// Fusion's TextField with a plain placeholder: a palette's placeholder names a message's subject,
// and Fusion's own placeholder would read it as markup and load the images it names. Fusion's
// placeholder is a child of its field, out of reach of a type made from it, so the field is made
// from the template with Fusion's look.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import QtQuick.Controls.Fusion as Fusion

T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 4
    color: control.palette.text
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    placeholderTextColor: control.palette.placeholderText
    verticalAlignment: TextInput.AlignVCenter
    // The placeholder prompts for an empty field, and a screen reader hears it only then: Qt tells
    // it as the field's description whatever the field holds, so a filled address field was read
    // with the example address after its own.
    readonly property string accessiblePrompt: length > 0 || preeditText.length > 0 ? "" : placeholderText
    // What a screen reader hears beyond the field's name; a field that tells more (a password
    // field's own name, a hint) sets this, never the description itself.
    property string accessibleDescription: accessiblePrompt
    Accessible.description: accessibleDescription
    // Qt hands over the bare placeholder again, over this binding, as the field's accessibility
    // starts (as a screen reader first asks of it, after the focus for a field given the keys as
    // its sheet opens) and as the placeholder changes: it is set back at once.
    Accessible.onDescriptionChanged: {
        if (Accessible.description !== accessibleDescription) Accessible.description = Qt.binding(() => accessibleDescription)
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

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 24
        radius: 2
        color: control.palette.base
        border.color: control.activeFocus ? Fusion.Fusion.highlightedOutline(control.palette) : Fusion.Fusion.outline(control.palette)
        // The focus halo inside the border, and the shadow along its top.
        Rectangle {
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            color: "transparent"
            border.color: Color.transparent(Fusion.Fusion.highlightedOutline(control.palette), 40 / 255)
            visible: control.activeFocus
            radius: 1.7
        }
        Rectangle {
            x: 2
            y: 1
            width: parent.width - 4
            height: 1
            color: Fusion.Fusion.topShadow
        }
    }
}
