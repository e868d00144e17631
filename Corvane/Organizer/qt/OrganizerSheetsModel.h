#pragma once
// The organiser's three editor slots as sheets over the main window: a sheet is open exactly while
// its slot holds a record. The tab and filter sheets get an editor built from the record in the
// slot (new when the organiser has no entry with its id), made afresh for each record and kept
// while the same record stays; closing a sheet announces the change and empties its slot.
#include <QObject>
#include <QPointer>
#include <QString>

namespace corvane {

class StoreObject;
class CustomTabEditorModel;
class SmartMailboxEditorModel;

class OrganizerSheetsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool ruleShown READ ruleShown NOTIFY ruleChanged)
    // The rule in the slot, for reopening the sheet when another rule takes its place.
    Q_PROPERTY(QString ruleID READ ruleID NOTIFY ruleChanged)
    Q_PROPERTY(bool ruleIsNew READ ruleIsNew NOTIFY ruleChanged)
    Q_PROPERTY(QObject* tabEditor READ tabEditor NOTIFY tabEditorChanged)
    Q_PROPERTY(QObject* filterEditor READ filterEditor NOTIFY filterEditorChanged)
public:
    explicit OrganizerSheetsModel(QObject* parent = nullptr);
    ~OrganizerSheetsModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    bool ruleShown() const;
    QString ruleID() const;
    bool ruleIsNew() const;
    QObject* tabEditor() const;
    QObject* filterEditor() const;

    // A sheet went away (saved, deleted or cancelled): its slot is emptied; nothing is written.
    Q_INVOKABLE void closeRule();
    Q_INVOKABLE void closeTab();
    Q_INVOKABLE void closeFilter();
    // Reads the slots again; the store's organizer change signal calls it.
    void sync();

Q_SIGNALS:
    void storeChanged();
    void ruleChanged();
    void tabEditorChanged();
    void filterEditorChanged();

private:
    void syncTab();
    void syncFilter();
    void syncRule();
    void announce();

    QPointer<StoreObject> store_;
    QMetaObject::Connection organizerConnection_;
    CustomTabEditorModel* tabEditor_ = nullptr;
    SmartMailboxEditorModel* filterEditor_ = nullptr;
    // The editor a sheet showed last, kept until the next one goes: the closing sheet may still
    // read it until it is gone itself.
    QObject* retired_ = nullptr;
    void retire(QObject* editor);
    QString ruleID_;
    bool ruleIsNew_ = false;
};

}  // namespace corvane
