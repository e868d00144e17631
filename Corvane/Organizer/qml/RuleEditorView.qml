// The sheet that creates or changes a mail rule: its name, the conditions a new Inbox message
// must meet and the actions taken on it. Everything is the editor's working copy until "Add Rule"
// or "Save", or "Apply to Inbox…" and then "Apply", which also runs the rule once over the mail
// already in the Inboxes. It edits the rule in the organiser's editor slot, or the rule of the
// editor it is given (the settings' Rules pane makes its own).
// Usage: loaded with { store: <the store object> } and perhaps { ruleEditor: <a rule editor> },
// then open(); `closed` tells it went away.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Organizer

KitSheet {
    id: view
    required property var store
    property var ruleEditor: null
    readonly property var editor: ruleEditor ? ruleEditor : slotEditor

    objectName: "ruleEditor"
    title: view.editor.title
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 600
    height: 520
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Theme.alpha("black", Theme.dark ? 0.45 : 0.22) }
    onOpened: nameField.forceActiveFocus()

    function save() {
        if (view.editor.save()) view.close()
    }

    RuleEditorModel {
        id: slotEditor
        store: view.ruleEditor ? null : view.store
    }

    background: Rectangle {
        objectName: "ruleEditorSheet"
        color: Theme.colors.page
        radius: 12
        border.color: Theme.flat.hairlineBorder
        KitShadow { anchors.fill: parent; radius: 12; z: -1 }
    }

    component FormSection: ColumnLayout {
        id: section
        property string heading
        property real inset: 12
        default property alias rows: group.data
        Layout.fillWidth: true
        spacing: 6

        Label {
            visible: section.heading.length > 0
            Layout.leftMargin: 4
            text: section.heading
            font: Theme.font("subheadline")
            color: Theme.colors.inkSoft
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: group.implicitHeight + 2 * section.inset
            radius: 8
            color: Theme.dark ? Theme.colors.card : Theme.colors.deep
            border.color: Theme.flat.hairlineBorder
            ColumnLayout {
                id: group
                x: 12
                y: section.inset
                width: parent.width - 24
                spacing: 8
            }
        }
    }

    contentItem: FocusScope {
        focus: true
        // Return is the primary button's wherever the focus is in the form.
        Keys.onReturnPressed: if (view.editor.canSave) view.save()
        Keys.onEnterPressed: if (view.editor.canSave) view.save()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Label {
                textFormat: Text.PlainText
                objectName: "ruleEditorTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 20
                Layout.bottomMargin: 12
                text: view.editor.title
                elide: Text.ElideRight
                font: Theme.font("title")
                color: Theme.colors.ink
            }

            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    x: 20
                    width: scroller.availableWidth - 40
                    spacing: 14

                    FormSection {
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            Label {
                                text: "Name"
                                font: Theme.font("body")
                                color: Theme.colors.ink
                            }
                            TextField {
                                id: nameField
                                objectName: "ruleName"
                                Layout.fillWidth: true
                                Accessible.name: "Name"
                                selectByMouse: true
                                font: Theme.font("body")
                                color: Theme.colors.ink
                                placeholderText: view.editor.namePlaceholder
                                placeholderTextColor: Theme.colors.inkFaint
                                text: view.editor.name
                                onTextEdited: view.editor.name = text
                            }
                        }
                    }
                    FormSection {
                        heading: "When a new message arrives"
                        inset: 2
                        ConditionSetEditor {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            Layout.bottomMargin: 6
                            conditions: view.editor.conditions
                            accounts: view.store ? view.store.accounts : null
                        }
                    }
                    FormSection {
                        heading: "Then"
                        Repeater {
                            model: view.editor.actions
                            delegate: ActionRow {
                                Layout.fillWidth: true
                                actions: view.editor.actions
                            }
                        }
                        AddRowButton {
                            objectName: "addActionButton"
                            text: "Add Action"
                            onClicked: view.editor.actions.addAction()
                        }
                    }
                    Item { implicitHeight: 6 }
                }
            }

            HairlineRule { Layout.fillWidth: true }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 8

                Label {
                    objectName: "ruleEditorCaption"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: "Runs on new Inbox mail while Corvane is open."
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.font("footnote")
                    color: Theme.colors.inkFaint
                    HoverHandler { id: captionHover }
                    ToolTip.visible: captionHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: Wording.localized("Rules run on this Mac as mail arrives. When Corvane is closed, mail stays where the server put it.")
                }
                Item { Layout.preferredWidth: 8 }
                TandrelButton {
                    objectName: "ruleApply"
                    kind: "quiet"
                    text: "Apply to Inbox\u2026"
                    enabled: view.editor.canSave
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Run this rule once on the mail already in your Inboxes"
                    onClicked: applyQuestion.open()
                }
                TandrelButton {
                    objectName: "ruleCancel"
                    kind: "quiet"
                    text: "Cancel"
                    onClicked: view.close()
                }
                TandrelButton {
                    objectName: "ruleSave"
                    text: view.editor.saveTitle
                    enabled: view.editor.canSave
                    onClicked: view.save()
                }
            }
        }
    }

    // The question before a one-off run; Cancel returns to the editor with its edits.
    KitSheet {
        id: applyQuestion
        objectName: "ruleApplyQuestion"
        title: view.editor.applyConfirmationTitle
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 340
        modal: true
        focus: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        Overlay.modal: Rectangle { color: "transparent" }
        background: Rectangle {
            color: Theme.colors.card
            radius: 12
            border.color: Theme.flat.hairlineBorder
            KitShadow { anchors.fill: parent; radius: 12; z: -1 }
        }
        contentItem: FocusScope {
            focus: true
            implicitHeight: question.implicitHeight
            Keys.onReturnPressed: applyButton.clicked()
            Keys.onEnterPressed: applyButton.clicked()
            ColumnLayout {
                id: question
                anchors.fill: parent
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    objectName: "ruleApplyTitle"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: applyQuestion.visible ? view.editor.applyConfirmationTitle : ""
                    font: Theme.font("headline")
                    color: Theme.colors.ink
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "The rule is saved and runs once on the mail in your Inboxes now."
                    font: Theme.font("body")
                    color: Theme.colors.inkSoft
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    TandrelButton {
                        objectName: "ruleApplyCancel"
                        kind: "quiet"
                        text: "Cancel"
                        onClicked: applyQuestion.close()
                    }
                    TandrelButton {
                        id: applyButton
                        objectName: "ruleApplyConfirm"
                        text: "Apply"
                        onClicked: {
                            applyQuestion.close()
                            if (view.editor.applyToInbox()) view.close()
                        }
                    }
                }
            }
        }
    }
}
