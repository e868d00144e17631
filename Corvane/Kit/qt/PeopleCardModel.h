#pragma once
// The people card as QML sees it: what the store knows of one address (the mail exchanged, the
// first mail's month, recent subjects, Reply Later messages and follow-ups) and the card's actions.
// The card asks for it each time it opens, so it shows the mail loaded then.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class StoreObject;

class PeopleCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY inputChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY inputChanged)
    // The best display name, or the address when no message names the person.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    // {value, caption, accessibleName} per cell: received "from them", sent "from you" and, with a
    // date, the first mail's month "first mail". Empty when no loaded mail involves the person.
    Q_PROPERTY(QVariantList statistics READ statistics NOTIFY changed)
    // The line standing in for the statistics when there are none; empty otherwise.
    Q_PROPERTY(QString noMailText READ noMailText NOTIFY changed)
    // Newest first, "(no subject)" for an empty one.
    Q_PROPERTY(QStringList recentSubjects READ recentSubjects NOTIFY changed)
    // {text, symbol, ember, help} per Reply Later message (oldest added first), then per follow-up
    // waiting on the person (soonest due first).
    Q_PROPERTY(QVariantList openItems READ openItems NOTIFY changed)
    Q_PROPERTY(bool isVIP READ isVIP NOTIFY changed)
    Q_PROPERTY(QString vipTitle READ vipTitle NOTIFY changed)
    // Whether the Screener blocks the person ("Unblock" then), and the button's title and help.
    Q_PROPERTY(bool isBlocked READ isBlocked NOTIFY changed)
    Q_PROPERTY(QString screenerTitle READ screenerTitle NOTIFY changed)
    Q_PROPERTY(QString screenerHelp READ screenerHelp NOTIFY changed)
    Q_PROPERTY(QString accessibleSummary READ accessibleSummary NOTIFY changed)
public:
    explicit PeopleCardModel(QObject* parent = nullptr);
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    QString address() const { return address_; }
    void setAddress(const QString& address);

    QString title() const { return title_; }
    QString email() const { return email_; }
    QVariantList statistics() const { return statistics_; }
    QString noMailText() const;
    QStringList recentSubjects() const { return recentSubjects_; }
    QVariantList openItems() const { return openItems_; }
    bool isVIP() const { return isVIP_; }
    QString vipTitle() const;
    bool isBlocked() const { return isBlocked_; }
    QString screenerTitle() const;
    QString screenerHelp() const;
    QString accessibleSummary() const;
    // What New Message puts in the To field: the name (quoted when it needs it) and the address.
    QString recipientText() const { return recipient_; }

    // Works the card out again from the store's loaded mail.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleVIP();
    // Blocks the person, or forgets the decision when they are blocked (the store's toast offers
    // undo either way).
    Q_INVOKABLE void toggleBlocked();
    // Asks for a new message to the person (composeRequested carries its fields).
    Q_INVOKABLE void newMessage();

Q_SIGNALS:
    void inputChanged();
    void changed();
    void composeRequested(const QVariantMap& fields);

private:
    QPointer<StoreObject> store_;
    QString address_;
    QString title_;
    QString email_;
    QString recipient_;
    QVariantList statistics_;
    QStringList recentSubjects_;
    QVariantList openItems_;
    bool isVIP_ = false;
    bool isBlocked_ = false;
};

}  // namespace corvane
