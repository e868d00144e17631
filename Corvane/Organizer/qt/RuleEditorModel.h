#pragma once
// The rule editor's working copy of one rule (name, conditions, action rows) with what the sheet
// shows for it. Nothing reaches the rule book until save() or applyToInbox(); dropping the model
// drops the edits. Made in QML with the store, it edits the rule in the organiser's editor slot.
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Organizer/core/RuleDraft.h"

namespace corvane {

class ActionListModel;
class ConditionSetModel;
class MailStore;
class StoreObject;

class RuleEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY loaded)
    Q_PROPERTY(bool isNew READ isNew NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY loaded)
    Q_PROPERTY(QObject* conditions READ conditions CONSTANT)
    Q_PROPERTY(QObject* actions READ actions NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString namePlaceholder READ namePlaceholder NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString applyConfirmationTitle READ applyConfirmationTitle NOTIFY changed)
public:
    explicit RuleEditorModel(QObject* parent = nullptr);
    // `isNew`: the rule book has no rule with this id yet.
    RuleEditorModel(MailStore& store, MailRule rule, bool isNew, QObject* parent = nullptr);
    ~RuleEditorModel() override;
    static void registerType();

    QObject* store() const;
    // The store's rule in the organiser's editor slot (a blank rule when the slot is empty); new
    // when the rule book does not hold its id.
    void setStore(QObject* store);

    bool isNew() const { return isNew_; }
    QString title() const;
    QString saveTitle() const;
    QObject* conditions() const;
    QObject* actions() const;
    QString name() const;
    void setName(const QString& name);
    QString namePlaceholder() const;
    bool canSave() const;
    QString applyConfirmationTitle() const;
    // What Save and Apply store.
    MailRule builtRule() const;

    // Stores the built rule in its place in the rule book, or at its end; false, and nothing
    // stored, while it can't be saved.
    Q_INVOKABLE bool save();
    // Saves, then runs the rule once over the Inboxes' loaded mail.
    Q_INVOKABLE bool applyToInbox();

Q_SIGNALS:
    void loaded();
    void changed();

private:
    void load(MailStore* store, MailRule rule, bool isNew);

    QPointer<StoreObject> object_;
    MailStore* store_ = nullptr;
    RuleDraft draft_;
    bool isNew_ = true;
    ConditionSetModel* conditions_;
    ActionListModel* actions_ = nullptr;
};

}  // namespace corvane
