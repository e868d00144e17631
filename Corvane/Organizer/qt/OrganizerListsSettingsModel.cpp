/*
 * Turns the organiser's layout into plain rows for a settings pane and passes the pane's commands
 * back to the store. sync() rebuilds the rows from the layout, both when the store is set and when
 * it announces an organiser change, and signals only if something differs. Commands name an entry
 * by its id as text and do nothing without a store or with an id that doesn't parse. The editors
 * opened here work on copies, and sync() leaves them alone.
 */
#include "Organizer/qt/OrganizerListsSettingsModel.h"

#include <algorithm>

#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organizer/core/OrganizerSummaries.h"
#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/OrganizerFollower.h"
#include "Organizer/qt/SmartMailboxEditorModel.h"

namespace corvane {

namespace {

QString listsText(const std::string& text) { return QString::fromStdString(text); }

// Serves both tabs and filters, since the two record types share these four fields. The id travels
// as text and is parsed again when a command brings it back.
template <class Entry>
QVariantMap itemRow(const Entry& entry) {
    return QVariantMap{
        {QStringLiteral("id"), listsText(entry.id.string())},
        {QStringLiteral("symbol"), listsText(entry.symbol)},
        {QStringLiteral("name"), listsText(entry.name)},
        {QStringLiteral("detail"), listsText(OrganizerSummaries::conditionsSummary(entry.conditions))},
    };
}

}  // namespace

OrganizerListsSettingsModel::OrganizerListsSettingsModel(QObject* parent) : QObject(parent) {}

OrganizerListsSettingsModel::~OrganizerListsSettingsModel() = default;

void OrganizerListsSettingsModel::registerType() {
    qmlRegisterType<OrganizerListsSettingsModel>("Corvane.Organizer", 1, 0, "OrganizerListsSettingsModel");
}

QObject* OrganizerListsSettingsModel::store() const { return store_; }

void OrganizerListsSettingsModel::setStore(QObject* store) {
    // Setting the same store again ends here, without a signal or a second read.
    if (!OrganizerFollower::follow(this, store_, organizerConnection_, store)) return;
    Q_EMIT storeChanged();
    sync();
}

QObject* OrganizerListsSettingsModel::tabEditor() const { return tabEditor_.get(); }
QObject* OrganizerListsSettingsModel::filterEditor() const { return filterEditor_.get(); }

void OrganizerListsSettingsModel::sync() {
    QVariantList tabs;
    QVariantList filters;
    // With no store the lists are empty and the switch reads as on, matching the member's initial
    // value.
    bool showToReply = true;
    if (store_) {
        const auto& layout = store_->store().organizer().layout;
        const auto count = layout.customTabs.size();
        for (std::size_t index = 0; index < count; ++index) {
            QVariantMap row = itemRow(layout.customTabs[index]);
            // The first tab can't move left and the last can't move right. Of three tabs, index 0
            // gets only right, index 1 both and index 2 only left; a lone tab gets neither.
            row.insert(QStringLiteral("canMoveLeft"), index > 0);
            row.insert(QStringLiteral("canMoveRight"), index + 1 < count);
            tabs.push_back(row);
        }
        for (const SmartMailbox& filter : layout.smartMailboxes) filters.push_back(itemRow(filter));
        showToReply = layout.showToReply;
    }
    // An organiser change that leaves these rows as they were must not signal, or views bound to
    // the lists would rebuild for nothing.
    if (tabs == tabs_ && filters == filters_ && showToReply == showToReply_) return;
    tabs_ = std::move(tabs);
    filters_ = std::move(filters);
    showToReply_ = showToReply;
    Q_EMIT changed();
}

// Needs a store: callers check store_ first. They also call this before they touch the organiser,
// the same order the tab editor keeps.
void OrganizerListsSettingsModel::announce() { store_->store().changed(StoreGroup::settings).emit(); }

void OrganizerListsSettingsModel::moveTab(const QString& id, int by) {
    const auto tab = Uuid::parse(id.toStdString());
    // Tested before announcing, so a bad id causes no announcement either.
    if (!store_ || !tab) return;
    announce();
    store_->store().organizer().moveCustomTab(*tab, by);
}

void OrganizerListsSettingsModel::deleteTab(const QString& id) {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return;
    announce();
    store_->store().organizer().deleteCustomTab(*tab);
}

void OrganizerListsSettingsModel::setShowToReply(bool on) {
    if (!store_) return;
    // Goes through the store itself rather than the organiser, and so without announce();
    // deleteFilter() does the same.
    store_->store().setShowsToReply(on);
}

void OrganizerListsSettingsModel::deleteFilter(const QString& id) {
    const auto filter = Uuid::parse(id.toStdString());
    if (!store_ || !filter) return;
    store_->store().deleteSmartMailbox(*filter);
}

void OrganizerListsSettingsModel::addTab() {
    if (!store_) return;
    // The new record exists only in the editor until it is saved; the final true marks it as new,
    // which selects the sheet's "New" texts.
    tabEditor_.open(this, store_->store(), MailOrganizer::newCustomTab(), true);
    Q_EMIT tabEditorChanged();
}

void OrganizerListsSettingsModel::editTab(const QString& id) {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return;
    const auto& tabs = store_->store().organizer().layout.customTabs;
    const auto found = std::ranges::find(tabs, *tab, &CustomTab::id);
    // The row may be older than the layout, so an id that is no longer there opens nothing.
    if (found == tabs.end()) return;
    tabEditor_.open(this, store_->store(), *found, false);
    Q_EMIT tabEditorChanged();
}

void OrganizerListsSettingsModel::addFilter() {
    if (!store_) return;
    filterEditor_.open(this, store_->store(), MailOrganizer::newSmartMailbox(), true);
    Q_EMIT filterEditorChanged();
}

void OrganizerListsSettingsModel::editFilter(const QString& id) {
    const auto filter = Uuid::parse(id.toStdString());
    if (!store_ || !filter) return;
    const auto& filters = store_->store().organizer().layout.smartMailboxes;
    const auto found = std::ranges::find(filters, *filter, &SmartMailbox::id);
    if (found == filters.end()) return;
    // The editor receives the stored filter as its starting point, and false selects the "Edit"
    // texts.
    filterEditor_.open(this, store_->store(), *found, false);
    Q_EMIT filterEditorChanged();
}

void OrganizerListsSettingsModel::closeTab() {
    // Signals only when close() returns true, so a repeated close stays quiet.
    if (tabEditor_.close()) Q_EMIT tabEditorChanged();
}

void OrganizerListsSettingsModel::closeFilter() {
    if (filterEditor_.close()) Q_EMIT filterEditorChanged();
}

}  // namespace corvane
