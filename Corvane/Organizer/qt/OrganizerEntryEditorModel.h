#pragma once
// What the tab and filter editors share: the working name, symbol and conditions of one entry as
// the person edits them, the sheet's texts, and whether the entry can be saved. Each editor keeps
// the rest of its record and writes it with save() or remove(); dropping the model drops the edits.
#include <span>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>
#include <QStringList>

namespace corvane {

class ConditionSetModel;
class MailStore;
struct ConditionSet;

class OrganizerEntryEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)
    Q_PROPERTY(QObject* conditions READ conditions CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)
public:
    // The sheet's words; `deleteQuestion` holds "%1" where the trimmed name goes.
    struct Texts {
        QString newTitle, editTitle, caption, newSaveTitle, deleteQuestion, deleteMessage;
    };

    ~OrganizerEntryEditorModel() override;

    bool isNew() const { return isNew_; }
    QString title() const;
    QString caption() const;
    QString saveTitle() const;
    QString name() const;
    void setName(const QString& name);
    QString symbol() const;
    void setSymbol(const QString& symbol);
    QStringList symbolChoices() const { return symbolChoices_; }
    QObject* conditions() const;
    bool canSave() const;
    QString deleteTitle() const;
    QString deleteMessage() const;

    // Stores the entry (its name trimmed, blank conditions kept) in its place or at the end and
    // shows it; false, and nothing stored, while it can't be saved.
    Q_INVOKABLE virtual bool save() = 0;
    // Removes the stored entry with this id, whatever the edits.
    Q_INVOKABLE virtual void remove() = 0;

Q_SIGNALS:
    void changed();

protected:
    // `isNew`: the organiser's layout has no entry with this id yet.
    OrganizerEntryEditorModel(MailStore& store, bool isNew, Texts texts,
                              std::span<const std::string_view> symbols, std::string name, std::string symbol,
                              const ConditionSet& conditions, QObject* parent);

    // The record with the working name, symbol and conditions; `trimmed` for what is stored.
    template <class Entry>
    Entry edited(Entry entry, bool trimmed) const {
        entry.name = trimmed ? trimmedName() : name_;
        entry.symbol = symbol_;
        entry.conditions = workingConditions();
        return entry;
    }

    MailStore& store_;

private:
    std::string trimmedName() const;
    ConditionSet workingConditions() const;

    bool isNew_;
    Texts texts_;
    QStringList symbolChoices_;
    std::string name_;
    std::string symbol_;
    ConditionSetModel* conditions_;
};

}  // namespace corvane
