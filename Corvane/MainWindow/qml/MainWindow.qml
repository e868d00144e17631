import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    required property var store
    title: store.windowTitle
    width: 1240
    height: 800
    minimumWidth: 760
    minimumHeight: 480

    menuBar: appWindows.nativeMenuBar ? null : appMenus.createObject(window)
    Component { id: appMenus; AppMenuBar {} }
    Loader { active: appWindows.nativeMenuBar; source: "NativeMenuBar.qml" }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton { text: "New Message"; onClicked: appWindows.openCompose({}) }
            Item { Layout.fillWidth: true }
            BusyIndicator { running: window.store.isSyncing; visible: running; implicitHeight: 24; implicitWidth: 24 }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            objectName: "errorBanner"
            visible: window.store.errorMessage.length > 0
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                Label { objectName: "errorText"; text: window.store.errorMessage; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Button { text: "Dismiss"; onClicked: window.store.dismissError() }
            }
        }

        SplitView {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SidebarView {
                store: window.store
                SplitView.preferredWidth: 240
                SplitView.minimumWidth: 160
            }
            MessageListView {
                store: window.store
                SplitView.preferredWidth: 420
                SplitView.minimumWidth: 240
            }
            ReaderPane {
                store: window.store
                SplitView.fillWidth: true
            }
        }
    }

    // The add-account wizard, shown while the store asks for account set-up.
    AddAccountWizard { wizard: setupWizard }
}
