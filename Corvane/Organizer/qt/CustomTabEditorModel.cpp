/*
 * Edits a copy of a custom tab on top of the shared entry editor, and hands it to the organiser on
 * save() or remove().
 */
#include "Organizer/qt/CustomTabEditorModel.h"

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

// The base takes the parts a person can edit. tab_ keeps the whole record, so edited() can lay the
// edits over a copy of it and carry the id through unchanged.
CustomTabEditorModel::CustomTabEditorModel(MailStore& store, const CustomTab& tab, bool isNew,
                                           QObject* parent)
    : OrganizerEntryEditorModel(
          store, isNew,
          {QStringLiteral("New Tab"), QStringLiteral("Edit Tab"),
           QStringLiteral("Matching Inbox mail shows in this tab instead of the built-in ones."),
           QStringLiteral("Add Tab"), QStringLiteral("Delete the \u201C%1\u201D tab?"),
           QStringLiteral("Its mail goes back to the built-in tabs. Nothing is deleted.")},
          CustomTab::symbolChoices(), tab.name, tab.symbol, tab.conditions, parent),
      tab_(tab) {}

CustomTab CustomTabEditorModel::tab() const { return edited(tab_, false); }

bool CustomTabEditorModel::save() {
    if (!canSave()) return false;
    // The organiser announces nothing itself: the strip and the list hear of it first.
    store_.changed(StoreGroup::settings).emit();
    // Stores the trimmed name, whereas tab() returns the name as typed.
    store_.organizer().saveCustomTab(edited(tab_, true));
    return true;
}

void CustomTabEditorModel::remove() {
    store_.changed(StoreGroup::settings).emit();
    // Deletes by id alone, so unsaved edits play no part.
    store_.organizer().deleteCustomTab(tab_.id);
}

}  // namespace corvane
