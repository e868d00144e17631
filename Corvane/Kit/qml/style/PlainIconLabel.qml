// A control's icon and title, laid out as Qt's IconLabel lays them out (the display modes, spacing,
// padding, alignment and mirroring), the title shown as plain text. IconLabel's own title reads
// markup: it loads the images a title names, and one with a relative address crashes it, for its
// label has no QML context. The title treats the mnemonic marks as IconLabel's does: "&File" shows
// "File" with its F underlined, "&&" one "&".
import QtQuick
import QtQuick.Controls.impl

Item {
    id: label
    // The control's icon group (name, source, width, height, color, cache).
    property var icon: null
    property string text
    property font font
    property color color
    property int display: IconLabel.TextBesideIcon
    property real spacing: 0
    property bool mirrored: false
    property int alignment: Qt.AlignCenter
    property real topPadding: 0
    property real leftPadding: 0
    property real rightPadding: 0
    property real bottomPadding: 0

    // The title as shown: a single "&" marks the next letter and is not drawn, "&&" draws one.
    function withoutMnemonic(text) {
        let shown = ""
        for (let i = 0; i < text.length; ++i) {
            if (text[i] !== "&") {
                shown += text[i]
            } else if (i + 1 < text.length && text[i + 1] === "&") {
                shown += "&"
                ++i
            }
        }
        return shown
    }

    // Where the underlined letter is in the title as shown: -1 for none.
    function mnemonicIndex(text) {
        let shown = 0
        for (let i = 0; i < text.length; ++i) {
            if (text[i] === "&") {
                if (i + 1 >= text.length) return -1
                if (text[i + 1] !== "&") return shown
                ++i
            }
            ++shown
        }
        return -1
    }

    readonly property bool showsIcon: display !== IconLabel.TextOnly && !!icon
                                      && ((icon.name || "").length > 0 || String(icon.source || "").length > 0)
    readonly property bool showsText: display !== IconLabel.IconOnly && text.length > 0
    // IconLabel's alignment: a missing half is centred; mirrored, left and right trade places.
    readonly property int align: {
        const vertical = alignment & Qt.AlignVertical_Mask
        let horizontal = alignment & Qt.AlignHorizontal_Mask
        if (!horizontal) horizontal = Qt.AlignHCenter
        if (mirrored && !(horizontal & Qt.AlignAbsolute)) {
            if (horizontal & Qt.AlignLeft) horizontal = (horizontal & ~Qt.AlignLeft) | Qt.AlignRight
            else if (horizontal & Qt.AlignRight) horizontal = (horizontal & ~Qt.AlignRight) | Qt.AlignLeft
        }
        return (vertical ? vertical : Qt.AlignVCenter) | horizontal
    }
    readonly property real iconImplicitWidth: showsIcon ? image.implicitWidth : 0
    readonly property real iconImplicitHeight: showsIcon ? image.implicitHeight : 0
    // Read always, even while there is no title: a Text that has a width works out its implicit
    // width only once something asked for it, and one asked first while it was empty stays at 0.
    readonly property real titleWidth: title.implicitWidth
    readonly property real titleHeight: title.implicitHeight
    readonly property real textImplicitWidth: showsText ? titleWidth : 0
    readonly property real textImplicitHeight: showsText ? titleHeight : 0
    readonly property real implicitSpacing: showsText && showsIcon && image.implicitWidth > 0 ? spacing : 0
    implicitWidth: (display === IconLabel.TextBesideIcon ? iconImplicitWidth + textImplicitWidth + implicitSpacing
                                                         : Math.max(iconImplicitWidth, textImplicitWidth))
                   + leftPadding + rightPadding
    implicitHeight: (display === IconLabel.TextUnderIcon ? iconImplicitHeight + textImplicitHeight + implicitSpacing
                                                         : Math.max(iconImplicitHeight, textImplicitHeight))
                    + topPadding + bottomPadding
    baselineOffset: showsText ? title.y + title.baselineOffset : 0

    // A size placed in a rectangle by an alignment, as QStyle::alignedRect places it.
    function placed(alignment, w, h, rect) {
        let x = rect.x
        let y = rect.y
        if ((alignment & Qt.AlignVCenter) === Qt.AlignVCenter) y += rect.height / 2 - h / 2
        else if ((alignment & Qt.AlignBottom) === Qt.AlignBottom) y += rect.height - h
        if ((alignment & Qt.AlignRight) === Qt.AlignRight) x += rect.width - w
        else if ((alignment & Qt.AlignHCenter) === Qt.AlignHCenter) x += rect.width / 2 - w / 2
        return Qt.rect(x, y, w, h)
    }
    // Mirrored, the icon's left and the title's right trade places too.
    function side(alignment) {
        if (!mirrored) return alignment
        if (alignment & Qt.AlignLeft) return (alignment & ~Qt.AlignLeft) | Qt.AlignRight
        if (alignment & Qt.AlignRight) return (alignment & ~Qt.AlignRight) | Qt.AlignLeft
        return alignment
    }
    // Where the icon and the title go: {icon, text} rectangles.
    readonly property var layout: {
        const available = Qt.rect(leftPadding, topPadding, width - leftPadding - rightPadding,
                                  height - topPadding - bottomPadding)
        const iconWidth = showsIcon ? Math.min(image.implicitWidth, available.width) : 0
        const iconHeight = showsIcon ? Math.min(image.implicitHeight, available.height) : 0
        const hasIconSize = iconWidth > 0 && iconHeight > 0
        if (display === IconLabel.IconOnly || display === IconLabel.TextOnly) {
            const textWidth = showsText ? Math.min(label.titleWidth, available.width) : 0
            const textHeight = showsText ? Math.min(label.titleHeight, available.height) : 0
            return {icon: placed(align, iconWidth, iconHeight, available), text: placed(align, textWidth, textHeight, available)}
        }
        const gap = showsText && hasIconSize ? spacing : 0
        if (display === IconLabel.TextUnderIcon) {
            const textWidth = showsText ? Math.min(label.titleWidth, available.width) : 0
            const textHeight = showsText ? Math.min(label.titleHeight, available.height - iconHeight - gap) : 0
            const both = placed(align, Math.max(iconWidth, textWidth), iconHeight + gap + textHeight, available)
            return {icon: placed(Qt.AlignHCenter | Qt.AlignTop, iconWidth, iconHeight, both),
                    text: placed(Qt.AlignHCenter | Qt.AlignBottom, textWidth, textHeight, both)}
        }
        const textWidth = showsText ? Math.min(label.titleWidth, available.width - iconWidth - gap) : 0
        const textHeight = showsText ? Math.min(label.titleHeight, available.height) : 0
        const both = placed(align, iconWidth + gap + textWidth, Math.max(iconHeight, textHeight), available)
        return {icon: placed(side(Qt.AlignLeft | Qt.AlignVCenter), iconWidth, iconHeight, both),
                text: placed(side(Qt.AlignRight | Qt.AlignVCenter), textWidth, textHeight, both)}
    }

    IconImage {
        id: image
        visible: label.showsIcon
        x: Math.round(label.layout.icon.x)
        y: Math.round(label.layout.icon.y)
        width: label.layout.icon.width
        height: label.layout.icon.height
        name: label.icon ? label.icon.name : ""
        source: label.showsIcon ? label.icon.source : ""
        sourceSize: label.icon ? Qt.size(label.icon.width, label.icon.height) : Qt.size(0, 0)
        color: label.icon ? label.icon.color : "transparent"
        cache: label.icon ? label.icon.cache : true
    }
    Text {
        id: title
        visible: label.showsText
        x: label.layout.text.x
        y: label.layout.text.y
        width: label.layout.text.width
        height: label.layout.text.height
        text: label.withoutMnemonic(label.text)
        textFormat: Text.PlainText
        font: label.font
        color: label.color
        elide: Text.ElideRight
        horizontalAlignment: label.alignment & Qt.AlignHorizontal_Mask ? label.alignment & Qt.AlignHorizontal_Mask : Text.AlignHCenter
        verticalAlignment: label.alignment & Qt.AlignVertical_Mask ? label.alignment & Qt.AlignVertical_Mask : Text.AlignVCenter

        // The mnemonic's underline, where the text engine draws an underline: the font's underline
        // position below the baseline, its line width thick. Not drawn once elision took the letter.
        FontMetrics {
            id: metrics
            font: title.font
        }
        Rectangle {
            readonly property int index: label.mnemonicIndex(label.text)
            readonly property string before: title.text.substring(0, Math.max(index, 0))
            readonly property real start: metrics.advanceWidth(before)
            readonly property real end: metrics.advanceWidth(title.text.substring(0, index + 1))
            visible: index >= 0 && index < title.text.length
                     && (!title.truncated || end <= title.width - metrics.advanceWidth("…"))
            x: start
            y: Math.round(title.baselineOffset + metrics.underlinePosition)
            width: end - start
            height: metrics.lineWidth
            color: title.color
        }
    }
}
