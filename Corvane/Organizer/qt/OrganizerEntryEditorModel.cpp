/*
 * Holds the typed name, symbol and conditions of one entry and signals changed() on edits, so that
 * bound properties such as canSave and deleteTitle are read again. The name and symbol are kept as
 * UTF-8 strings, while the conditions stay in a child ConditionSetModel whose own changed() is
 * passed on. Nothing here writes to the store: a derived editor gathers the working values with
 * edited() and stores them itself.
 */
#include "Organizer/qt/OrganizerEntryEditorModel.h"

#include "Organize/ConditionSet.h"
#include "Organizer/core/OrganizerEntry.h"
#include "Organizer/qt/ConditionSetModel.h"

namespace corvane {

OrganizerEntryEditorModel::OrganizerEntryEditorModel(MailStore& store, bool isNew, Texts texts,
                                                     std::span<const std::string_view> symbols,
                                                     std::string name, std::string symbol,
                                                     const ConditionSet& conditions, QObject* parent)
    : QObject(parent),
      store_(store),
      isNew_(isNew),
      texts_(std::move(texts)),
      name_(std::move(name)),
      symbol_(std::move(symbol)),
      conditions_(new ConditionSetModel(this)) {
    for (const auto choice : symbols)
        symbolChoices_ << QString::fromUtf8(choice.data(), qsizetype(choice.size()));
    // Loaded before the connection below, so filling in the starting conditions doesn't count as
    // an edit.
    conditions_->setConditions(conditions);
    connect(conditions_, &ConditionSetModel::changed, this, &OrganizerEntryEditorModel::changed);
}

OrganizerEntryEditorModel::~OrganizerEntryEditorModel() = default;

QString OrganizerEntryEditorModel::title() const { return isNew_ ? texts_.newTitle : texts_.editTitle; }

QString OrganizerEntryEditorModel::caption() const { return texts_.caption; }

QString OrganizerEntryEditorModel::saveTitle() const {
    return isNew_ ? texts_.newSaveTitle : QStringLiteral("Save");
}

QString OrganizerEntryEditorModel::name() const { return QString::fromStdString(name_); }

void OrganizerEntryEditorModel::setName(const QString& name) {
    auto text = name.toStdString();
    // An unchanged value stops here, which keeps a two-way binding from signalling in circles.
    if (text == name_) return;
    name_ = std::move(text);
    Q_EMIT changed();
}

QString OrganizerEntryEditorModel::symbol() const { return QString::fromStdString(symbol_); }

void OrganizerEntryEditorModel::setSymbol(const QString& symbol) {
    auto text = symbol.toStdString();
    if (text == symbol_) return;
    symbol_ = std::move(text);
    Q_EMIT changed();
}

QObject* OrganizerEntryEditorModel::conditions() const { return conditions_; }

bool OrganizerEntryEditorModel::canSave() const {
    return OrganizerEntry::canSave(name_, conditions_->conditions());
}

QString OrganizerEntryEditorModel::deleteTitle() const {
    // Follows the working name, so the question changes as the person types, before anything is
    // saved.
    return texts_.deleteQuestion.arg(QString::fromStdString(trimmedName()));
}

QString OrganizerEntryEditorModel::deleteMessage() const { return texts_.deleteMessage; }

std::string OrganizerEntryEditorModel::trimmedName() const { return OrganizerEntry::trimmedName(name_); }

// Returns a copy: later edits in the sheet don't reach a record already built from it.
ConditionSet OrganizerEntryEditorModel::workingConditions() const { return conditions_->conditions(); }

}  // namespace corvane
