/*
 * Mirrors the organiser's three editing slots as properties that sheets can bind to. sync()
 * compares each slot with what is shown and signals only the sheets that differ. The rule slot is
 * exposed as an id and a new flag, while the tab and filter slots each get an editor object owned
 * by this model. The close methods announce, empty the slot and then sync that one sheet, and a
 * replaced editor goes through retire() instead of being deleted at once.
 */
#include "Organizer/qt/OrganizerSheetsModel.h"

#include <algorithm>

#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/OrganizerFollower.h"
#include "Organizer/qt/SmartMailboxEditorModel.h"

namespace corvane {

namespace {

// Tells an existing entry from a new one: a record in a slot whose id is not in the saved list is
// new.
template <class Entry>
bool listHolds(const std::vector<Entry>& list, const Uuid& id) {
    return std::ranges::any_of(list, [&](const Entry& entry) { return entry.id == id; });
}

}  // namespace

OrganizerSheetsModel::OrganizerSheetsModel(QObject* parent) : QObject(parent) {}

OrganizerSheetsModel::~OrganizerSheetsModel() = default;

void OrganizerSheetsModel::registerType() {
    qmlRegisterType<OrganizerSheetsModel>("Corvane.Organizer", 1, 0, "OrganizerSheetsModel");
}

QObject* OrganizerSheetsModel::store() const { return store_; }

void OrganizerSheetsModel::setStore(QObject* store) {
    if (!OrganizerFollower::follow(this, store_, organizerConnection_, store)) return;
    Q_EMIT storeChanged();
    sync();
}

// An empty id stands for an empty slot, so no separate flag is kept.
bool OrganizerSheetsModel::ruleShown() const { return !ruleID_.isEmpty(); }
QString OrganizerSheetsModel::ruleID() const { return ruleID_; }
bool OrganizerSheetsModel::ruleIsNew() const { return ruleIsNew_; }
QObject* OrganizerSheetsModel::tabEditor() const { return tabEditor_; }
QObject* OrganizerSheetsModel::filterEditor() const { return filterEditor_; }

void OrganizerSheetsModel::sync() {
    syncRule();
    syncTab();
    syncFilter();
}

void OrganizerSheetsModel::syncRule() {
    QString id;
    bool isNew = false;
    if (store_) {
        auto& organizer = store_->store().organizer();
        if (organizer.editingRule) {
            id = QString::fromStdString(organizer.editingRule->id.string());
            isNew = !listHolds(organizer.rules.rules, organizer.editingRule->id);
        }
    }
    // Both parts count: if the same rule enters the saved list while its slot is still filled, the
    // id stays but the new flag turns false, and that must be signalled.
    if (id == ruleID_ && isNew == ruleIsNew_) return;
    ruleID_ = id;
    ruleIsNew_ = isNew;
    Q_EMIT ruleChanged();
}

void OrganizerSheetsModel::syncTab() {
    MailOrganizer* organizer = store_ ? &store_->store().organizer() : nullptr;
    const std::optional<CustomTab> slot = organizer ? organizer->editingTab : std::nullopt;
    // Only the id is compared. Rebuilding the editor for the same record would throw away what the
    // person has typed.
    if (slot && tabEditor_ && tabEditor_->tab().id == slot->id) return;
    if (!slot && !tabEditor_) return;
    // Must run before the pointer is overwritten, or the old editor would linger until this model
    // is destroyed.
    retire(tabEditor_);
    tabEditor_ = slot ? new CustomTabEditorModel(store_->store(), *slot,
                                                 !listHolds(organizer->layout.customTabs, slot->id), this)
                      : nullptr;
    Q_EMIT tabEditorChanged();
}

void OrganizerSheetsModel::syncFilter() {
    MailOrganizer* organizer = store_ ? &store_->store().organizer() : nullptr;
    const std::optional<SmartMailbox> slot = organizer ? organizer->editingFilter : std::nullopt;
    if (slot && filterEditor_ && filterEditor_->filter().id == slot->id) return;
    if (!slot && !filterEditor_) return;
    retire(filterEditor_);
    // As with tabs, the editor gets a copy of the slot's record and this model as its parent.
    filterEditor_ =
        slot ? new SmartMailboxEditorModel(store_->store(), *slot,
                                           !listHolds(organizer->layout.smartMailboxes, slot->id), this)
             : nullptr;
    Q_EMIT filterEditorChanged();
}

void OrganizerSheetsModel::retire(QObject* editor) {
    // With nothing to retire, the previous editor stays. Open A and close it: A is retired. Open
    // B: A remains. Close B: A is deleted and B takes its place. Tab and filter editors share this
    // one place.
    if (!editor) return;
    delete retired_;
    retired_ = editor;
}

void OrganizerSheetsModel::announce() { store_->store().changed(StoreGroup::books).emit(); }

void OrganizerSheetsModel::closeRule() {
    if (!store_) return;
    announce();
    store_->store().organizer().editingRule.reset();
    // The announcement went out before the slot was emptied, so a sync() run during it would still
    // find the rule there. This direct call reads the emptied slot.
    syncRule();
}

void OrganizerSheetsModel::closeTab() {
    if (!store_) return;
    announce();
    store_->store().organizer().editingTab.reset();
    syncTab();
}

void OrganizerSheetsModel::closeFilter() {
    if (!store_) return;
    announce();
    store_->store().organizer().editingFilter.reset();
    syncFilter();
}

}  // namespace corvane
