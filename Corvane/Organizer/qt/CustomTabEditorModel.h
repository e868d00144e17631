#pragma once
// The tab editor's working copy of one custom inbox tab: its name, symbol and conditions as the
// person edits them. The organiser is written only by save() and remove().
#include "Organize/CustomTab.h"
#include "Organizer/qt/OrganizerEntryEditorModel.h"

namespace corvane {

class CustomTabEditorModel : public OrganizerEntryEditorModel {
    Q_OBJECT
public:
    // `isNew`: the organiser's layout has no tab with this id yet.
    CustomTabEditorModel(MailStore& store, const CustomTab& tab, bool isNew, QObject* parent = nullptr);

    // The working copy as it stands, conditions included.
    CustomTab tab() const;

    // Also selects the tab.
    bool save() override;
    // Also removes the rule actions that move mail to it; the mail goes back to the built-in tabs.
    void remove() override;

private:
    CustomTab tab_;
};

}  // namespace corvane
