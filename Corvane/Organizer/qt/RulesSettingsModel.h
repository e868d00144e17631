#pragma once
// The Rules pane of the settings window: the rule book's rules in the order they run, each with
// its switch, summary line and place in the order, and the newest entries of the activity log.
// Switching, moving, deleting and clearing announce the change on the store and save at once;
// Add Rule… and Edit… open a rule editor of its own on a copy, which the book meets only on save.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Organizer/qt/RuleEditorModel.h"
#include "Organizer/qt/SettingsEditorSlot.h"

namespace corvane {

class StoreObject;

class RulesSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // {id, name, enabled, summary, conditions, toggleHelp, accessibleName, canMoveUp, canMoveDown}
    Q_PROPERTY(QVariantList rules READ rules NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    // The 30 newest: {id, names, date, detail, summary}.
    Q_PROPERTY(QVariantList activity READ activity NOTIFY changed)
    // The rule editor opened from here, or null.
    Q_PROPERTY(QObject* editor READ editor NOTIFY editorChanged)
public:
    static constexpr int activityShown = 30;

    explicit RulesSettingsModel(QObject* parent = nullptr);
    ~RulesSettingsModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    QVariantList rules() const { return rules_; }
    int count() const { return static_cast<int>(rules_.size()); }
    QString footer() const;
    QVariantList activity() const { return activity_; }
    QObject* editor() const;

    Q_INVOKABLE void setEnabled(const QString& id, bool on);
    Q_INVOKABLE void moveUp(int index);
    Q_INVOKABLE void moveDown(int index);
    Q_INVOKABLE void deleteRule(const QString& id);
    Q_INVOKABLE void clearActivity();
    Q_INVOKABLE void addRule();
    Q_INVOKABLE void editRule(const QString& id);
    // The editor's sheet went away, however it closed.
    Q_INVOKABLE void closeEditor();
    // Reads the rule book again; the store's organizer change signal calls it.
    void sync();

Q_SIGNALS:
    void storeChanged();
    void changed();
    void editorChanged();

private:
    void announce();
    void move(int index, int by);

    QPointer<StoreObject> store_;
    QMetaObject::Connection organizerConnection_;
    QVariantList rules_;
    QVariantList activity_;
    SettingsEditorSlot<RuleEditorModel> editor_;
};

}  // namespace corvane
