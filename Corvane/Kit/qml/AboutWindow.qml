import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The About window: the app's icon and name, what it is, its version, where it belongs, the
// maker's site, the Help links and the copyright. Texts come from the About view's model. The
// links are Tab stops that Return or Space opens, and Escape closes the window, as Settings'.
ThemedWindow {
    id: window
    objectName: "aboutWindow"
    title: "About " + aboutView.appName
    width: aboutView.width
    height: content.implicitHeight + 2 * 28
    minimumWidth: width; maximumWidth: width
    minimumHeight: height; maximumHeight: height
    color: Theme.tokens.background

    closeKeys: [StandardKey.Close, "Escape"]

    // A link: the pointer's click, or Return or Space where Tab put the keys, opens its address.
    component AboutLink: Label {
        id: link
        property string url
        textFormat: Text.PlainText
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: aboutView.open(link.url)
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space) return
            aboutView.open(link.url)
            event.accepted = true
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: aboutView.open(link.url) }
    }

    ColumnLayout {
        id: content
        x: 28; y: 28
        width: window.width - 2 * 28
        spacing: 10

        Image {
            objectName: "aboutIcon"
            source: "qrc:/corvane/icons/app.tandrel.corvane.svg"
            sourceSize: Qt.size(192, 192)
            smooth: true; mipmap: true
            Layout.preferredWidth: 96; Layout.preferredHeight: 96
            Layout.alignment: Qt.AlignHCenter
            Accessible.ignored: true
        }
        Label {
            textFormat: Text.PlainText
            objectName: "aboutName"
            text: aboutView.appName
            font: Theme.font("title")
            color: Theme.tokens.text
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            textFormat: Text.PlainText
            objectName: "aboutDescriptor"
            text: aboutView.descriptor
            font: Theme.font("body")
            color: Theme.tokens.textSecondary
            wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        TextEdit {
            objectName: "aboutVersion"
            text: aboutView.versionLine
            readOnly: true; selectByMouse: true
            font: Theme.font("monoSmall")
            color: Theme.tokens.textSecondary
            selectionColor: Theme.tokens.accent
            Layout.alignment: Qt.AlignHCenter
        }
        Rectangle {
            height: 1; color: Theme.flat.hairlineBorder
            Layout.fillWidth: true; Layout.topMargin: 4; Layout.bottomMargin: 4
        }
        Label {
            textFormat: Text.PlainText
            objectName: "aboutSuite"
            text: aboutView.suiteLine
            font: Theme.font("callout")
            color: Theme.tokens.text
            Layout.alignment: Qt.AlignHCenter
        }
        AboutLink {
            objectName: "aboutSiteLink"
            text: aboutView.siteTitle
            url: aboutView.siteURL
            color: Theme.tokens.accent
            font: Theme.font("callout")
            Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 2
        }
        RowLayout {
            spacing: 12
            Layout.alignment: Qt.AlignHCenter
            Repeater {
                model: aboutView.links
                AboutLink {
                    required property var modelData
                    objectName: "aboutLink"
                    text: modelData.title
                    url: modelData.url
                    color: Theme.tokens.textSecondary
                    font: Theme.font("footnote")
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "aboutCopyright"
            visible: aboutView.hasCopyright
            text: aboutView.copyright
            color: Theme.tokens.textTertiary
            font: Theme.font("caption")
            wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
