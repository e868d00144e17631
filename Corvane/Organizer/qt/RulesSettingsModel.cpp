/*
 * Turns the store's rule book into two lists of plain maps for QML to draw, and passes edits back
 * to the organiser. sync() is where the lists are written: it builds both afresh from the book and
 * keeps them only when something differs. The editing methods leave the lists alone; they emit on
 * the store's books group, then call the organiser, and the rows catch up at the next sync().
 * Adding and editing go through the single editor slot instead, and closing that editor reads the
 * book again.
 */
#include "Organizer/qt/RulesSettingsModel.h"

#include <algorithm>

#include <QDateTime>
#include <QLocale>
#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organizer/core/OrganizerSummaries.h"
#include "Organizer/qt/OrganizerFollower.h"
#include "Organizer/qt/RuleEditorModel.h"
#include "Support/LinuxWording.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

QString rulesText(const std::string& text) { return QString::fromStdString(text); }

// The abbreviated date with the shortened time, in the person's locale.
QString activityDate(Date date) {
    return QString::fromStdString(localDate(date, "yMMMd") + ", " + shortTime(date));
}

QString joinedNames(const std::vector<std::string>& names) {
    // A log entry that names no rule still gets a heading, "Rules"; the names "Bills" and "Travel"
    // give "Bills, Travel".
    if (names.empty()) return QStringLiteral("Rules");
    QStringList list;
    for (const auto& name : names) list << rulesText(name);
    return list.join(QStringLiteral(", "));
}

}  // namespace

RulesSettingsModel::RulesSettingsModel(QObject* parent) : QObject(parent) {}

RulesSettingsModel::~RulesSettingsModel() = default;

void RulesSettingsModel::registerType() {
    qmlRegisterType<RulesSettingsModel>("Corvane.Organizer", 1, 0, "RulesSettingsModel");
}

QObject* RulesSettingsModel::store() const { return store_; }

void RulesSettingsModel::setStore(QObject* store) {
    // A false answer from follow() ends the call with no signal and no reading. On true,
    // storeChanged() goes out before sync(), so a directly connected handler still finds the
    // previous rows.
    if (!OrganizerFollower::follow(this, store_, organizerConnection_, store)) return;
    Q_EMIT storeChanged();
    sync();
}

QObject* RulesSettingsModel::editor() const { return editor_.get(); }

QString RulesSettingsModel::footer() const {
    // The sentence is written for the Mac and must pass through localized() to name the right
    // machine.
    return rulesText(LinuxWording::localized(
        "Rules run on this Mac as new mail arrives in your Inboxes, while Corvane is running."));
}

void RulesSettingsModel::sync() {
    QVariantList rows;
    QVariantList entries;
    // Without a store both lists stay empty, so losing the store clears the pane through the same
    // comparison below.
    if (store_) {
        const RuleBook& book = store_->store().organizer().rules;
        const auto count = static_cast<int>(book.rules.size());
        rows.reserve(count);
        for (int index = 0; index < count; ++index) {
            const MailRule& rule = book.rules[static_cast<std::size_t>(index)];
            const QString name = rulesText(rule.name);
            // The ends of the order decide the move flags: of three rules, row 0 can't move up and
            // row 2 can't move down (2 + 1 < 3 is false). A lone rule can do neither.
            rows.push_back(QVariantMap{
                {QStringLiteral("id"), rulesText(rule.id.string())},
                {QStringLiteral("name"), name},
                {QStringLiteral("enabled"), rule.isEnabled},
                {QStringLiteral("summary"),
                 rulesText(OrganizerSummaries::ruleSummary(rule.conditions, rule.actions))},
                {QStringLiteral("conditions"),
                 rulesText(OrganizerSummaries::conditionsSummary(rule.conditions))},
                {QStringLiteral("toggleHelp"),
                 rule.isEnabled ? QStringLiteral("Turn Off") : QStringLiteral("Turn On")},
                {QStringLiteral("accessibleName"),
                 name + (rule.isEnabled ? QStringLiteral(", on") : QStringLiteral(", off"))},
                {QStringLiteral("canMoveUp"), index > 0},
                {QStringLiteral("canMoveDown"), index + 1 < count},
            });
        }
        // Takes entries from the front of the log: with 45 entries it shows 0 to 29, with 3 it
        // shows all three.
        const auto shown = std::min<std::size_t>(book.activity.size(), activityShown);
        for (std::size_t index = 0; index < shown; ++index) {
            const RuleActivity& entry = book.activity[index];
            // Empty parts are left out before joining, so the dash appears only between a sender
            // and a subject that are both there.
            QStringList detail;
            if (!entry.sender.empty()) detail << rulesText(entry.sender);
            if (!entry.subject.empty()) detail << rulesText(entry.subject);
            entries.push_back(QVariantMap{
                {QStringLiteral("id"), rulesText(entry.id.string())},
                {QStringLiteral("names"), joinedNames(entry.ruleNames)},
                {QStringLiteral("date"), activityDate(entry.date)},
                {QStringLiteral("detail"), detail.join(QStringLiteral(" \u2014 "))},
                {QStringLiteral("summary"), rulesText(entry.summary)},
            });
        }
    }
    // Compares by content, so a change elsewhere in the organiser doesn't make QML rebuild the
    // rows.
    if (rows == rules_ && entries == activity_) return;
    rules_ = std::move(rows);
    activity_ = std::move(entries);
    Q_EMIT changed();
}

// Uses store_ unchecked, so callers test it first. They also call this before their edit, while
// the book still holds its old state.
void RulesSettingsModel::announce() { store_->store().changed(StoreGroup::books).emit(); }

void RulesSettingsModel::setEnabled(const QString& id, bool on) {
    // Text that is no valid id ends here, before anything is announced.
    const auto rule = Uuid::parse(id.toStdString());
    if (!store_ || !rule) return;
    announce();
    store_->store().organizer().setRuleEnabled(*rule, on);
}

void RulesSettingsModel::move(int index, int by) {
    // A negative index must stop here, since the cast below would turn -1 into a huge position.
    if (!store_ || index < 0) return;
    announce();
    store_->store().organizer().moveRule(static_cast<std::size_t>(index), by);
}

void RulesSettingsModel::moveUp(int index) { move(index, -1); }
void RulesSettingsModel::moveDown(int index) { move(index, 1); }

void RulesSettingsModel::deleteRule(const QString& id) {
    const auto rule = Uuid::parse(id.toStdString());
    if (!store_ || !rule) return;
    announce();
    store_->store().organizer().deleteRule(*rule);
}

void RulesSettingsModel::clearActivity() {
    if (!store_) return;
    announce();
    store_->store().organizer().clearActivity();
}

void RulesSettingsModel::addRule() {
    if (!store_) return;
    // The new rule lives only in the editor for now; `true` marks it as not yet in the book.
    editor_.open(this, store_->store(), MailOrganizer::newRule({}), true);
    Q_EMIT editorChanged();
}

void RulesSettingsModel::editRule(const QString& id) {
    const auto ruleID = Uuid::parse(id.toStdString());
    if (!store_ || !ruleID) return;
    const auto& rules = store_->store().organizer().rules.rules;
    // Looks the rule up by id, not by row, so a changed order can't open the wrong one; a rule
    // gone from the book opens nothing.
    const auto found = std::ranges::find(rules, *ruleID, &MailRule::id);
    if (found == rules.end()) return;
    editor_.open(this, store_->store(), *found, false);
    Q_EMIT editorChanged();
}

void RulesSettingsModel::closeEditor() {
    // A second call finds the slot empty and emits nothing.
    if (!editor_.close()) return;
    Q_EMIT editorChanged();
    sync();
}

}  // namespace corvane
