#pragma once
// The list header's title line: the title (the mailbox, the tab and the quick filter), the
// subtitle under it, the title menu of inboxes and tabs, and the moon badge of snoozed mail with
// its menu. It reads the store through the list it belongs to and follows its changes.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace corvane {

class MessageListController;

class ListHeaderController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool titleMenuEnabled READ titleMenuEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList titleMenu READ titleMenu NOTIFY changed)
    // The moon badge: shown while messages are snoozed and no search runs; its entries are
    // titles in wake order.
    Q_PROPERTY(bool showsSnoozed READ showsSnoozed NOTIFY changed)
    Q_PROPERTY(QString snoozedLabel READ snoozedLabel NOTIFY changed)
    Q_PROPERTY(QString snoozedTooltip READ snoozedTooltip NOTIFY changed)
    Q_PROPERTY(QString snoozedAccessibleLabel READ snoozedAccessibleLabel NOTIFY changed)
    Q_PROPERTY(QString snoozedHeading READ snoozedHeading CONSTANT)
    Q_PROPERTY(QStringList snoozedEntries READ snoozedEntries NOTIFY changed)

public:
    explicit ListHeaderController(MessageListController& list);

    QString title() const;
    QString subtitle() const;
    bool titleMenuEnabled() const;
    // Entries: heading, title, action ("unified", "account:<id>", "tab:<raw>", "custom:<id>"), checked.
    QVariantList titleMenu() const;
    Q_INVOKABLE void chooseTitle(const QString& action);

    bool showsSnoozed() const;
    QString snoozedLabel() const;
    QString snoozedTooltip() const;
    QString snoozedAccessibleLabel() const;
    QString snoozedHeading() const;
    QStringList snoozedEntries() const;
    // Ends the snooze of entry `index` of snoozedEntries now.
    Q_INVOKABLE void unsnooze(int index);

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
};

}  // namespace corvane
