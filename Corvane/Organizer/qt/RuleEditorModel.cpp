/*
 * Edits one mail rule as a draft and saves it, or saves it and applies it to the inbox. load() is
 * the single way in: it replaces the draft, rebuilds the action list and refills the conditions,
 * whether the rule comes from a constructor or from the organiser's editing slot. Changes in
 * either child model are passed on as changed(), so that the name placeholder and canSave are read
 * again. Saving needs a store, but editing works without one.
 */
#include "Organizer/qt/RuleEditorModel.h"

#include <algorithm>

#include <QQmlEngine>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organizer/qt/ActionListModel.h"
#include "Organizer/qt/ConditionSetModel.h"

namespace corvane {

namespace {

// The fresh random id matches no saved rule, so a blank rule counts as new.
MailRule blankRule() {
    MailRule rule;
    rule.id = Uuid::random();
    rule.name = "New Rule";
    return rule;
}

}  // namespace

RuleEditorModel::RuleEditorModel(QObject* parent)
    : QObject(parent), draft_(MailRule{}), conditions_(new ConditionSetModel(this)) {
    connect(conditions_, &ConditionSetModel::changed, this, [this] {
        // The condition model edits its own copy, so it is written back to the draft before
        // changed() makes anyone read canSave.
        draft_.rule.conditions = conditions_->conditions();
        Q_EMIT changed();
    });
    // Gives the model a usable draft and action list from the start, before any store is set.
    load(nullptr, blankRule(), true);
}

RuleEditorModel::RuleEditorModel(MailStore& store, MailRule rule, bool isNew, QObject* parent)
    : RuleEditorModel(parent) {
    // Loads a second time, replacing the blank rule. Only store_ is set here, so store() still
    // returns null.
    load(&store, std::move(rule), isNew);
}

RuleEditorModel::~RuleEditorModel() = default;

void RuleEditorModel::registerType() {
    qmlRegisterType<RuleEditorModel>("Corvane.Organizer", 1, 0, "RuleEditorModel");
    qmlRegisterUncreatableType<ActionListModel>("Corvane.Organizer", 1, 0, "ActionListModel",
                                                QStringLiteral("a rule editor holds it"));
}

QObject* RuleEditorModel::store() const { return object_; }

void RuleEditorModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == object_) return;
    object_ = object;
    // Losing the store keeps the rule as edited so far. load() takes the rule by value, so this
    // copy is made before draft_ is replaced.
    if (!object) return load(nullptr, draft_.rule, isNew_);
    MailStore& mail = object->store();
    MailOrganizer& organizer = mail.organizer();
    // An empty editing slot means a new rule, and blankRule() fills in for it.
    MailRule rule = organizer.editingRule.value_or(blankRule());
    const bool isNew =
        std::ranges::find(organizer.rules.rules, rule.id, &MailRule::id) == organizer.rules.rules.end();
    load(&mail, std::move(rule), isNew);
}

void RuleEditorModel::load(MailStore* store, MailRule rule, bool isNew) {
    store_ = store;
    isNew_ = isNew;
    draft_ = RuleDraft(std::move(rule));
    std::vector<ActionDraft::FolderEntry> folders;
    ActionListModel::TabChoices tabs;
    if (store) {
        for (const auto& choice : store->ruleFolderChoices()) folders.push_back({choice.path, choice.label});
        tabs = RuleDraft::tabChoices(store->organizer().layout.customTabs);
    } else {
        // Without a store there are no folders to offer, and the tab choices are built from an
        // empty list of custom tabs.
        tabs = RuleDraft::tabChoices({});
    }
    // The old list may still be in use by a view or by the call that led here, so it goes only
    // once control is back in the event loop.
    if (actions_) actions_->deleteLater();
    // Built after draft_ is replaced, so it starts from the new rule's actions.
    actions_ = new ActionListModel(draft_, std::move(folders), std::move(tabs), this);
    connect(actions_, &ActionListModel::changed, this, &RuleEditorModel::changed);
    // Passed by value, so the handler that writes conditions back to the draft can't disturb the
    // argument.
    conditions_->setConditions(draft_.rule.conditions);
    Q_EMIT loaded();
    Q_EMIT changed();
}

QString RuleEditorModel::title() const {
    return isNew_ ? QStringLiteral("New Rule") : QStringLiteral("Edit Rule");
}

QString RuleEditorModel::saveTitle() const {
    return isNew_ ? QStringLiteral("Add Rule") : QStringLiteral("Save");
}

QObject* RuleEditorModel::conditions() const { return conditions_; }

QObject* RuleEditorModel::actions() const { return actions_; }

QString RuleEditorModel::name() const { return QString::fromStdString(draft_.rule.name); }

void RuleEditorModel::setName(const QString& name) {
    std::string typed = name.toStdString();
    if (typed == draft_.rule.name) return;
    draft_.rule.name = std::move(typed);
    Q_EMIT changed();
}

QString RuleEditorModel::namePlaceholder() const { return QString::fromStdString(draft_.automaticName()); }

bool RuleEditorModel::canSave() const { return draft_.canSave(); }

QString RuleEditorModel::applyConfirmationTitle() const {
    // Without a store the count is zero. The count is taken for the built rule, the same form that
    // applyToInbox() uses.
    const std::int64_t count = store_ ? store_->previewRule(builtRule()) : 0;
    return QString::fromStdString(RuleDraft::applyConfirmationTitle(count));
}

MailRule RuleEditorModel::builtRule() const { return draft_.builtRule(); }

bool RuleEditorModel::save() {
    if (!store_ || !canSave()) return false;
    // Built before the announcement, so a listener that reacts to it can't alter what is stored.
    const MailRule rule = builtRule();
    store_->changed(StoreGroup::books).emit();
    store_->saveRule(rule);
    return true;
}

bool RuleEditorModel::applyToInbox() {
    if (!store_ || !canSave()) return false;
    const MailRule rule = builtRule();
    store_->changed(StoreGroup::books).emit();
    store_->saveRule(rule);
    // Applies the very rule just saved instead of building it again from the draft.
    store_->applyRuleToInbox(rule);
    return true;
}

}  // namespace corvane
