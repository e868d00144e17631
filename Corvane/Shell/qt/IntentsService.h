#pragma once
// The app's intents on the session bus (object /app/tandrel/corvane/Intents of the app's bus name),
// for corvane-ctl, scripts and the desktop's actions. Checking for mail and opening a new message
// window (with files attached, for the person to send) need nothing; counting unread mail, listing
// the accounts, searching, looking messages up, archiving, starring, snoozing and sending without
// a window read, change or send the person's mail, so they answer only once "Let scripts read and
// send mail" is on in Settings › Privacy, and a refusal names the program that asked.
#include <functional>
#include <memory>

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include "System/core/MailIntents.h"

namespace corvane {

class DefaultsDomain;

class IntentsService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tandrel.corvane.Intents")

public:
    static constexpr const char* objectPath = "/app/tandrel/corvane/Intents";
    static constexpr const char* accessKey = "scriptMailAccess";
    static constexpr const char* errorName = "app.tandrel.corvane.Intents.Error";

    IntentsService(MailIntents::Services services, std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);
    ~IntentsService() override;
    // Exports the object on the session bus; false when it could not.
    bool publish();

public Q_SLOTS:
    Q_SCRIPTABLE void NewMessage(const QStringList& to, const QString& subject, const QString& body,
                                 const QStringList& files, bool sendNow);
    // Each message: (id, subject, sender, date in seconds since 1970, unread).
    Q_SCRIPTABLE QVariantList SearchMail(const QString& query, int limit);
    Q_SCRIPTABLE void ArchiveMessage(const QString& id);
    Q_SCRIPTABLE void StarMessage(const QString& id, bool starred);
    Q_SCRIPTABLE void SnoozeMessage(const QString& id, qlonglong untilSeconds);
    // "" for all accounts.
    Q_SCRIPTABLE qlonglong UnreadCount(const QString& accountID);
    Q_SCRIPTABLE void CheckMail();
    Q_SCRIPTABLE QVariantList Messages(const QStringList& ids);
    Q_SCRIPTABLE QVariantList MatchingMessages(const QString& text);
    Q_SCRIPTABLE QVariantList SuggestedMessages();
    // Each account: (id, address, name); no ids for every account.
    Q_SCRIPTABLE QVariantList Accounts(const QStringList& ids);

private:
    // The asking program, as the refusal names it.
    QString caller() const;
    // False (after a refusal was sent) unless scripts may read, change and send mail.
    bool mayReadMail();
    template <class Work>
    void answerLater(Work work);

    MailIntents intents_;
    std::shared_ptr<DefaultsDomain> defaults_;
};

}  // namespace corvane
