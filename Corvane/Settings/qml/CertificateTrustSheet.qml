// The certificate a connection test could not verify: why, the certificate's details and
// fingerprint, and for a local server the go-ahead to trust it. Texts and rules come from the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    objectName: "certificateTrustSheet"
    required property var model
    title: model.certificateTitle
    modal: true
    focus: true
    // Over the whole window, whichever sheet it comes from: centred in a parent other than its own
    // (a view made with its sheet already open, as a screenshot makes) it would not be placed.
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    padding: 20
    visible: model.certificateShown
    closePolicy: Popup.CloseOnEscape
    onClosed: if (model.certificateShown) model.closeCertificate()

    background: Rectangle {
        color: Theme.colors.page
        radius: 12
        border.width: 1
        border.color: Theme.colors.rule
    }

    contentItem: ColumnLayout {
        spacing: 14
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            KitSymbol {
                symbol: "exclamationmark.triangle"
                color: Theme.colors.alert
                size: 26
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    objectName: "certificateTitle"
                    text: sheet.model.certificateTitle
                    font: Theme.font("headline")
                    color: Theme.colors.ink
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    textFormat: Text.PlainText
                    text: sheet.model.certificateExplanation
                    font: Theme.font("callout")
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
        GridLayout {
            columns: 2
            columnSpacing: 8
            rowSpacing: 4
            Layout.fillWidth: true
            Repeater {
                model: sheet.model.certificateDetails
                Label {
                    textFormat: Text.PlainText
                    required property var modelData
                    required property int index
                    Layout.row: index
                    Layout.column: 0
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    text: modelData.label
                    font: Theme.font("callout")
                    color: Theme.colors.inkSoft
                }
            }
            Repeater {
                model: sheet.model.certificateDetails
                TextEdit {
                    required property var modelData
                    required property int index
                    objectName: "certificateDetail"
                    Layout.row: index
                    Layout.column: 1
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.WrapAnywhere
                    text: modelData.value
                    font: modelData.label === "SHA-256" ? Qt.font({ family: Theme.monoFamily, pixelSize: 11 }) : Theme.font("callout")
                    color: Theme.colors.ink
                }
            }
        }
        CheckBox {
            objectName: "certificateCompared"
            visible: sheet.model.certificateTrustable
            checked: sheet.model.certificateChecked
            onToggled: sheet.model.certificateChecked = checked
            Layout.fillWidth: true
            text: sheet.model.certificateGuidance
            contentItem: Label {
                textFormat: Text.PlainText
                leftPadding: parent.indicator.width + parent.spacing
                text: parent.text
                wrapMode: Text.Wrap
                color: Theme.colors.ink
                verticalAlignment: Text.AlignVCenter
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: !sheet.model.certificateTrustable
            text: sheet.model.certificateGuidance
            font: Theme.font("footnote")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            textFormat: Text.PlainText
            objectName: "certificateError"
            visible: text.length > 0
            text: sheet.model.certificateError
            font: Theme.font("footnote")
            color: Theme.colors.alert
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TandrelButton { kind: "quiet"; text: "Copy Fingerprint"; onClicked: sheet.model.copyFingerprint() }
            Item { Layout.fillWidth: true }
            TandrelButton { objectName: "certificateCancel"; kind: "quiet"; text: "Cancel"; onClicked: sheet.model.closeCertificate() }
            TandrelButton {
                objectName: "certificateTrust"
                visible: sheet.model.certificateTrustable
                enabled: sheet.model.certificateTrustEnabled
                text: "Trust This Certificate"
                onClicked: sheet.model.trustCertificate()
            }
        }
    }
}
