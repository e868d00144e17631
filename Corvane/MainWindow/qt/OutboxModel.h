#pragma once
// The Outbox page's rows and its discard question, for the main window's middle column. Rows
// follow the store's outbox as the runner changes it; every button hands the row's item to a
// store operation, and nothing is removed before the person confirms a discard.
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "Accounts/OutboxItem.h"
#include "MainWindow/qt/VariantRowModel.h"
#include "Support/Date.h"

namespace corvane {

class MailStore;
class SendLaterScheduler;

class OutboxModel : public VariantRowModel {
    Q_OBJECT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Who sends scheduled mail: the background helper while it is turned on, else Corvane itself.
    Q_PROPERTY(QString headerNote READ headerNote NOTIFY changed)
    // The main window's title while the page shows: the page's name, its subtitle, the app.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY changed)
    Q_PROPERTY(bool discardShown READ discardShown NOTIFY discardChanged)
    Q_PROPERTY(QString discardTitle READ discardTitle NOTIFY discardChanged)
    // "Discard Message" and "Edit Instead" (AlertChoices): neither answers Return.
    Q_PROPERTY(QVariantMap discardChoices READ discardChoices CONSTANT)
public:
    explicit OutboxModel(QObject* parent = nullptr);
    static void registerType();
    ~OutboxModel() override;

    QString windowTitle() const;
    QString subtitle() const;
    QString headerNote() const;
    bool discardShown() const { return confirmDiscard_.has_value(); }
    QString discardTitle() const;
    static QVariantMap discardChoices();

    Q_INVOKABLE void sendNow(const QString& id);
    Q_INVOKABLE void edit(const QString& id);
    // The Reschedule menu's entries as of now; reschedule() picks one of them by position.
    Q_INVOKABLE QStringList rescheduleTitles();
    Q_INVOKABLE void reschedule(const QString& id, int choice);
    // "Discard…": only asks.
    Q_INVOKABLE void askDiscard(const QString& id);
    Q_INVOKABLE void discardMessage();
    Q_INVOKABLE void editInstead();
    Q_INVOKABLE void closeDiscard();
    // Rebuilds the rows (the store calls it on every outbox change; the view when the clock has
    // moved on, so "Tomorrow" becomes "Today").
    Q_INVOKABLE void refresh() override;

Q_SIGNALS:
    void changed();
    void discardChanged();

private:
    SendLaterScheduler scheduler() const;
    std::optional<OutboxItem> item(const QString& id) const;
    void cancel(bool reopen);

    std::optional<OutboxItem> confirmDiscard_;
    std::vector<Date> choiceDates_;
};

}  // namespace corvane
