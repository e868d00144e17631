#include "Organizer/qt/CustomTabEditorModel.h"

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organizer/core/OrganizerEntry.h"
#include "Organizer/qt/ConditionSetModel.h"

namespace corvane {

namespace {

QStringList tabSymbolChoices() {
    QStringList out;
    for (const auto name : CustomTab::symbolChoices())
        out << QString::fromUtf8(name.data(), qsizetype(name.size()));
    return out;
}

}  // namespace

CustomTabEditorModel::CustomTabEditorModel(MailStore& store, const CustomTab& tab, bool isNew,
                                           QObject* parent)
    : QObject(parent), store_(store), tab_(tab), isNew_(isNew), conditions_(new ConditionSetModel(this)) {
    conditions_->setConditions(tab.conditions);
    connect(conditions_, &ConditionSetModel::changed, this, &CustomTabEditorModel::changed);
}

CustomTabEditorModel::~CustomTabEditorModel() = default;

QString CustomTabEditorModel::title() const {
    return isNew_ ? QStringLiteral("New Tab") : QStringLiteral("Edit Tab");
}

QString CustomTabEditorModel::caption() const {
    return QStringLiteral("Matching Inbox mail shows in this tab instead of the built-in ones.");
}

QString CustomTabEditorModel::saveTitle() const {
    return isNew_ ? QStringLiteral("Add Tab") : QStringLiteral("Save");
}

QString CustomTabEditorModel::name() const { return QString::fromStdString(tab_.name); }

void CustomTabEditorModel::setName(const QString& name) {
    auto text = name.toStdString();
    if (text == tab_.name) return;
    tab_.name = std::move(text);
    Q_EMIT changed();
}

QString CustomTabEditorModel::symbol() const { return QString::fromStdString(tab_.symbol); }

void CustomTabEditorModel::setSymbol(const QString& symbol) {
    auto text = symbol.toStdString();
    if (text == tab_.symbol) return;
    tab_.symbol = std::move(text);
    Q_EMIT changed();
}

QStringList CustomTabEditorModel::symbolChoices() const { return tabSymbolChoices(); }

QObject* CustomTabEditorModel::conditions() const { return conditions_; }

bool CustomTabEditorModel::canSave() const {
    return OrganizerEntry::canSave(tab_.name, conditions_->conditions());
}

QString CustomTabEditorModel::deleteTitle() const {
    return QStringLiteral("Delete the \u201C%1\u201D tab?")
        .arg(QString::fromStdString(OrganizerEntry::trimmedName(tab_.name)));
}

QString CustomTabEditorModel::deleteMessage() const {
    return QStringLiteral("Its mail goes back to the built-in tabs. Nothing is deleted.");
}

CustomTab CustomTabEditorModel::tab() const {
    auto copy = tab_;
    copy.conditions = conditions_->conditions();
    return copy;
}

bool CustomTabEditorModel::save() {
    if (!canSave()) return false;
    auto copy = tab();
    copy.name = OrganizerEntry::trimmedName(copy.name);
    // The organiser announces nothing itself: the strip and the list hear of it first.
    store_.changed(StoreGroup::settings).emit();
    store_.organizer().saveCustomTab(copy);
    return true;
}

void CustomTabEditorModel::deleteTab() {
    store_.changed(StoreGroup::settings).emit();
    store_.organizer().deleteCustomTab(tab_.id);
}

}  // namespace corvane
