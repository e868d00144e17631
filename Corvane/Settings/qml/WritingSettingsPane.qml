// Writing: the format new messages start in, the undo window, templates.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    function formatIndex(value) {
        const formats = settingsPreferences.composeFormats
        for (let i = 0; i < formats.length; ++i) if (formats[i].value === value) return i
        return 0
    }
    PrefSection {
        footer: "Switching format in a message makes it the new default."
        PrefPicker {
            setting: "composeFormat"
            label: "New messages start as"
            choices: settingsPreferences.composeFormats
            textRole: "label"
            currentIndex: settingsPreferences.revision, formatIndex(settingsPreferences.text("composeFormat"))
            onActivated: (index) => settingsPreferences.setText("composeFormat", settingsPreferences.composeFormats[index].value)
        }
    }
    PrefSection {
        header: "Sending"
        footer: "Sent mail waits this long in the Outbox so you can undo it; archive and trash wait too."
        PrefPicker {
            setting: "undoSend"
            label: "Undo window"
            choices: settingsPreferences.undoChoices
            currentIndex: settingsPreferences.undoIndex
            onActivated: (index) => settingsPreferences.setUndoIndex(index)
        }
    }
    PrefSection {
        footer: "Type ; and a template's name in a message to insert it. Blanks like {{first_name}} are filled in for you."
        PrefAnchor {
            setting: "templates"
            Layout.fillWidth: true
            implicitHeight: templatesRow.implicitHeight
            RowLayout {
                id: templatesRow
                width: parent.width
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text { text: "Templates"; font: Theme.font("body"); color: Theme.colors.ink }
                    Text { objectName: "templatesCount"; text: settingsPreferences.templatesCountText; font: Theme.font("caption"); color: Theme.colors.inkSoft }
                }
            }
        }
    }
}
