#pragma once
// The bulk selection panel, shown in the reader column while several conversations are
// selected: how many, how many messages they hold, the toggles' states, and its buttons, which
// act on the whole selection (Snooze through its presets or the snooze sheet).
#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class MessageListController;

class BulkSelectionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString messages READ messages NOTIFY changed)
    Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY changed)
    Q_PROPERTY(bool allStarred READ allStarred NOTIFY changed)
    // Every selected conversation is snoozed already (the Snoozed folder): the panel's Snooze is off.
    Q_PROPERTY(bool snoozed READ snoozed NOTIFY changed)

public:
    explicit BulkSelectionController(MessageListController& list);

    int count() const;
    // "3 conversations selected".
    QString title() const;
    // "12 messages" when they hold more messages than conversations; empty otherwise.
    QString messages() const;
    bool hasUnread() const;
    bool allStarred() const;
    bool snoozed() const;
    // The panel's buttons: the selection's own commands ("archive", "toggleRead", …).
    Q_INVOKABLE void perform(const QString& action);
    // The snooze presets for the selection: title ("Tomorrow Morning (8:00 AM)") and the moment in
    // milliseconds since the epoch; snooze snoozes the selected conversations until then.
    Q_INVOKABLE QVariantList snoozeChoices() const;
    Q_INVOKABLE void snooze(qint64 until);
    // "Custom…": the snooze sheet for the selection.
    Q_INVOKABLE void snoozeCustom();

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
};

}  // namespace corvane
