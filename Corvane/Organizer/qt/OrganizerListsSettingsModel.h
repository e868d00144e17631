#pragma once
// The Inbox pane's "Your Tabs" and "Sidebar" sections: the custom tabs in their order with their
// moves, the sidebar filters, and the Show To Reply switch. Each change announces itself on the
// store and is saved at once; Add… and Edit… open an editor of their own on a copy, which the
// organiser meets only when the editor saves or deletes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/SettingsEditorSlot.h"
#include "Organizer/qt/SmartMailboxEditorModel.h"

namespace corvane {

class StoreObject;

class OrganizerListsSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // {id, symbol, name, detail, canMoveLeft, canMoveRight}
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    // {id, symbol, name, detail}: the detail names the conditions only, never the accounts.
    Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
    Q_PROPERTY(bool showToReply READ showToReply NOTIFY changed)
    Q_PROPERTY(QObject* tabEditor READ tabEditor NOTIFY tabEditorChanged)
    Q_PROPERTY(QObject* filterEditor READ filterEditor NOTIFY filterEditorChanged)
public:
    explicit OrganizerListsSettingsModel(QObject* parent = nullptr);
    ~OrganizerListsSettingsModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    QVariantList tabs() const { return tabs_; }
    QVariantList filters() const { return filters_; }
    bool showToReply() const { return showToReply_; }
    QObject* tabEditor() const;
    QObject* filterEditor() const;

    Q_INVOKABLE void moveTab(const QString& id, int by);
    Q_INVOKABLE void deleteTab(const QString& id);
    Q_INVOKABLE void setShowToReply(bool on);
    Q_INVOKABLE void deleteFilter(const QString& id);
    Q_INVOKABLE void addTab();
    Q_INVOKABLE void editTab(const QString& id);
    Q_INVOKABLE void addFilter();
    Q_INVOKABLE void editFilter(const QString& id);
    // A sheet went away, however it closed.
    Q_INVOKABLE void closeTab();
    Q_INVOKABLE void closeFilter();
    // Reads the layout again; the store's organizer change signal calls it.
    void sync();

Q_SIGNALS:
    void storeChanged();
    void changed();
    void tabEditorChanged();
    void filterEditorChanged();

private:
    void announce();

    QPointer<StoreObject> store_;
    QMetaObject::Connection organizerConnection_;
    QVariantList tabs_;
    QVariantList filters_;
    bool showToReply_ = true;
    SettingsEditorSlot<CustomTabEditorModel> tabEditor_;
    SettingsEditorSlot<SmartMailboxEditorModel> filterEditor_;
};

}  // namespace corvane
