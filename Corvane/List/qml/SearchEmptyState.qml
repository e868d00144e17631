import QtQuick
import Corvane.Kit

// What the list shows when a search finds nothing: that the mail servers are still searched, or
// what was looked for, with a wider scope to try and Clear Search.
Item {
    id: empty
    required property var scope
    objectName: "searchEmptyState"
    implicitWidth: Math.max(loading.implicitWidth, state.implicitWidth)
    implicitHeight: scope.emptySearching ? loading.implicitHeight : state.implicitHeight

    LoadingState {
        id: loading
        objectName: "searchEmptyLoading"
        anchors.fill: parent
        visible: empty.scope.emptySearching
        message: "Searching your mail servers…"
    }
    EmptyStateView {
        id: state
        anchors.fill: parent
        visible: !empty.scope.emptySearching
        title: empty.scope.emptyTitle
        message: empty.scope.emptyMessage
        actionTitle: empty.scope.emptyActionTitle
        action: empty.scope.emptyActionTitle.length > 0 ? () => empty.scope.widen() : null
        secondaryTitle: "Clear Search"
        secondaryAction: () => empty.scope.clearSearch()
    }
}
