import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "aboutWindow"
    title: "About Corvane"
    width: content.implicitWidth + 64
    height: content.implicitHeight + 48
    minimumWidth: width; maximumWidth: width
    minimumHeight: height; maximumHeight: height

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Label { text: "✉"; font.pixelSize: 48; Layout.alignment: Qt.AlignHCenter }
        Label { text: "Corvane"; font.pixelSize: 22; font.bold: true; Layout.alignment: Qt.AlignHCenter }
        Label { text: "Email Client"; Layout.alignment: Qt.AlignHCenter }
        Label { objectName: "aboutVersion"; text: aboutInfo.version; Layout.alignment: Qt.AlignHCenter }
        Label { text: aboutInfo.copyright; font.pixelSize: 11; Layout.alignment: Qt.AlignHCenter }
    }
}
