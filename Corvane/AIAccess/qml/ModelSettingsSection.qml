// The "Model" section of the AI settings: where the app's AI texts are made, the server address,
// the API key, the model name with its connection check, and the features that may use the
// provider. Every rule and text comes from `aiModel`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

PrefSection {
    id: section
    header: aiModel.header
    Component.onCompleted: aiModel.appear()

    PrefPicker {
        setting: "aiModel"
        label: aiModel.header
        choices: aiModel.kinds
        currentIndex: aiModel.kind
        onActivated: (index) => aiModel.chooseKind(index)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "aiModelOnDevice"
        visible: !aiModel.showsProviderRows
        text: aiModel.onDeviceText
        font: Theme.font("footnote"); color: Theme.colors.inkSoft
        wrapMode: Text.Wrap; Layout.fillWidth: true
    }
    RowLayout {
        visible: aiModel.showsServer
        spacing: 6
        Layout.fillWidth: true
        Text { text: "Server"; font: Theme.font("body"); color: Theme.colors.ink; Layout.preferredWidth: 96 }
        TextField {
            id: serverField
            objectName: "aiModelServer"
            text: aiModel.serverDraft
            placeholderText: "http://localhost:11434/v1"
            font: Theme.font("body")
            Layout.fillWidth: true
            onTextEdited: aiModel.setServerDraft(text)
            onAccepted: aiModel.commitServer()
        }
        ToolButton {
            objectName: "aiModelPresets"
            Accessible.name: "Server presets"
            ToolTip.visible: hovered; ToolTip.text: "Presets"
            contentItem: KitSymbol { symbol: "chevron.down"; size: 12; color: Theme.colors.inkSoft }
            onClicked: presetMenu.popup()
            Menu {
                id: presetMenu
                Repeater {
                    model: aiModel.presets
                    MenuItem { text: modelData; onTriggered: aiModel.choosePreset(index) }
                }
            }
        }
    }
    RowLayout {
        visible: aiModel.showsKey
        spacing: aiModel.keyStored ? 8 : 6
        Layout.fillWidth: true
        Text { text: "API key"; font: Theme.font("body"); color: Theme.colors.ink; Layout.preferredWidth: 96 }
        Text {
            textFormat: Text.PlainText
            objectName: "aiModelKeySaved"
            visible: aiModel.keyStored
            text: aiModel.keySavedText
            font: Theme.font("body"); color: Theme.colors.inkSoft
            Layout.fillWidth: true
        }
        Button {
            objectName: "aiModelRemoveKey"
            visible: aiModel.keyStored
            text: "Remove"
            onClicked: aiModel.removeKey()
        }
        TextField {
            objectName: "aiModelKey"
            visible: !aiModel.keyStored
            enabled: aiModel.keyFieldEnabled
            echoMode: TextInput.Password
            text: aiModel.keyDraft
            placeholderText: aiModel.keyPlaceholder
            font: Theme.font("body")
            Layout.fillWidth: true
            onTextEdited: aiModel.setKeyDraft(text)
            onAccepted: aiModel.saveKey()
        }
        Button {
            objectName: "aiModelSaveKey"
            visible: !aiModel.keyStored
            enabled: aiModel.canSaveKey
            text: "Save"
            onClicked: aiModel.saveKey()
        }
    }
    RowLayout {
        visible: aiModel.showsProviderRows
        spacing: 6
        Layout.fillWidth: true
        Text { text: "Model name"; font: Theme.font("body"); color: Theme.colors.ink; Layout.preferredWidth: 96 }
        TextField {
            objectName: "aiModelName"
            visible: aiModel.modelOptions.length === 0
            text: aiModel.modelName
            placeholderText: aiModel.modelPlaceholder
            font: Theme.font("body")
            Layout.fillWidth: true
            onTextEdited: aiModel.setModelName(text)
        }
        ComboBox {
            objectName: "aiModelNameChoices"
            visible: aiModel.modelOptions.length > 0
            model: aiModel.modelOptions
            currentIndex: aiModel.modelIndex
            font: Theme.font("body")
            Layout.fillWidth: true
            onActivated: (index) => aiModel.setModelName(aiModel.modelOptions[index])
        }
        ToolButton {
            objectName: "aiModelCheck"
            implicitWidth: 22
            enabled: aiModel.canCheck
            Accessible.name: "Check Connection and List Models"
            ToolTip.visible: hovered; ToolTip.text: "Check the connection and list models"
            contentItem: Item {
                implicitWidth: 16; implicitHeight: 16
                BusyIndicator { anchors.fill: parent; running: aiModel.checking; visible: aiModel.checking }
                KitSymbol {
                    anchors.centerIn: parent
                    visible: !aiModel.checking
                    symbol: "arrow.clockwise"; size: 13
                    color: aiModel.canCheck ? Theme.colors.ink : Theme.colors.inkSoft
                }
            }
            onClicked: aiModel.checkConnection()
        }
    }
    RowLayout {
        visible: aiModel.showsProviderRows && aiModel.statusText.length > 0
        spacing: 6
        Layout.fillWidth: true
        KitSymbol {
            symbol: aiModel.statusFailed ? "exclamationmark.triangle" : "checkmark.circle"
            size: 12
            Layout.preferredWidth: size; Layout.preferredHeight: size
            color: aiModel.statusFailed ? Theme.colors.alert : Theme.colors.inkSoft
        }
        Text {
            textFormat: Text.PlainText
            objectName: "aiModelStatus"
            text: aiModel.statusText
            font: Theme.font("footnote")
            color: aiModel.statusFailed ? Theme.colors.alert : Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "aiModelServerWarning"
        visible: aiModel.showsProviderRows && aiModel.showsServerWarning
        text: aiModel.serverWarning
        font: Theme.font("footnote"); color: Theme.colors.alert
        wrapMode: Text.Wrap; Layout.fillWidth: true
    }
    ColumnLayout {
        visible: aiModel.showsProviderRows
        spacing: 6
        Layout.fillWidth: true
        Layout.topMargin: 2; Layout.bottomMargin: 2
        Text { textFormat: Text.PlainText; text: aiModel.useItFor; font: Theme.font("body"); color: Theme.colors.ink }
        Repeater {
            model: aiModel.features
            CheckBox {
                objectName: "aiModelFeature" + index
                text: modelData.title
                checked: modelData.on
                font: Theme.font("body")
                onToggled: aiModel.setFeature(index, checked)
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "aiModelPrivacy"
            text: aiModel.privacyText
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }
}
