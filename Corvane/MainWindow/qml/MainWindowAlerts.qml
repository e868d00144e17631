import QtQuick
import QtQuick.Controls

// The main window's questions and alerts, each built while its request stands. The window loads
// this file only while one stands, so the alert's type isn't loaded with the window.
Item {
    Loader {
        active: windowAlerts.errorShown
        sourceComponent: AlertDialog {
            objectName: "errorAlert"
            parent: Overlay.overlay
            title: "Corvane"
            message: windowAlerts.errorText
            shown: windowAlerts.errorShown
            choices: windowAlerts.errorChoices
            onCancelled: windowAlerts.dismissError()
        }
    }
    Loader {
        active: windowAlerts.trashShown
        sourceComponent: AlertDialog {
            objectName: "trashAlert"
            parent: Overlay.overlay
            title: "Move to Trash?"
            message: windowAlerts.trashMessage
            shown: windowAlerts.trashShown
            choices: windowAlerts.trashChoices
            onChosen: windowAlerts.confirmTrash()
            onCancelled: windowAlerts.cancelTrash()
        }
    }
    Loader {
        active: windowAlerts.permanentShown
        sourceComponent: AlertDialog {
            objectName: "permanentAlert"
            parent: Overlay.overlay
            title: windowAlerts.permanentTitle
            message: windowAlerts.permanentMessage
            shown: windowAlerts.permanentShown
            choices: windowAlerts.permanentChoices
            onChosen: (index) => windowAlerts.deletePermanently(index)
            onCancelled: windowAlerts.cancelPermanent()
        }
    }
    Loader {
        active: windowAlerts.bulkShown
        sourceComponent: AlertDialog {
            objectName: "bulkDeleteAlert"
            parent: Overlay.overlay
            title: windowAlerts.bulkTitle
            message: "Their account has no Trash, or they're already in Trash, so they're removed from the server for good. This can't be undone."
            shown: windowAlerts.bulkShown
            choices: windowAlerts.bulkChoices
            onChosen: windowAlerts.confirmBulk()
            onCancelled: windowAlerts.cancelBulk()
        }
    }
}
