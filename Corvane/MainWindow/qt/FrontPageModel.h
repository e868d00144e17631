#pragma once
// The reader column while no message is open: with an account, the day's front page (greeting
// and date, the Reply Later pile and due follow-ups waiting on the person, snoozes returning
// today, messages scheduled to send, and the people written to most, each a click from a new
// message); without one, the welcome state whose only control starts account set-up. The page
// is rebuilt from the store's books whenever they change; every text is made here.
#include <memory>

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "Surfaces/FrontPage.h"

namespace corvane {

class FrequentPeopleModel;
class MailStore;
class StoreObject;
class StoreWatch;

class FrontPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasAccounts READ hasAccounts NOTIFY changed)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QVariantList replyLater READ replyLater NOTIFY changed)
    Q_PROPERTY(QString replyLaterMore READ replyLaterMore NOTIFY changed)
    Q_PROPERTY(QVariantList followUps READ followUps NOTIFY changed)
    Q_PROPERTY(QString followUpsMore READ followUpsMore NOTIFY changed)
    Q_PROPERTY(QString snoozeChip READ snoozeChip NOTIFY changed)
    Q_PROPERTY(QString scheduledChip READ scheduledChip NOTIFY changed)
    Q_PROPERTY(bool nothingWaiting READ nothingWaiting NOTIFY changed)
    Q_PROPERTY(QVariantList writeTo READ writeTo NOTIFY changed)

public:
    explicit FrontPageModel(QObject* parent = nullptr);
    ~FrontPageModel() override;

    QObject* store() const;
    void setStore(QObject* store);
    // Tests drive the page straight on a store.
    void setMailStore(MailStore* store);
    // Makes the type available to QML as Corvane.MainWindow/FrontPageModel.
    static void registerType();

    bool hasAccounts() const;
    QString greeting() const;
    QString dateLine() const;
    // "Waiting on you" shows: Reply Later entries or due follow-ups.
    bool waiting() const { return page_.needsAttention(); }
    // Rows: title ("(no subject)" for none), detail.
    QVariantList replyLater() const;
    // "2 more in Reply Later", or empty.
    QString replyLaterMore() const;
    QVariantList followUps() const;
    // "1 more follow-ups due", or empty.
    QString followUpsMore() const;
    // "1 snooze returns today", "2 snoozes return today", or empty.
    QString snoozeChip() const;
    // "3 scheduled to send", or empty.
    QString scheduledChip() const;
    bool nothingWaiting() const { return page_.isAllClear(); }
    // People: name (for the avatar), caption, tooltip, accessibleName.
    QVariantList writeTo() const;

    // The page came on screen: the people are loaded unless nothing they come from changed.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void openReplyLater(int index);
    Q_INVOKABLE void showOutbox();
    // The fields of a new message to the person at `index` of "Write to" ("to" in the form the
    // recipient field reads back as that one address).
    Q_INVOKABLE QVariantMap writeToFields(int index) const;
    Q_INVOKABLE void addAccount();

    const FrontPage& page() const { return page_; }
    FrequentPeopleModel& people() { return *people_; }

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    void rebuild();
    void follow();

    QPointer<StoreObject> storeObject_;
    MailStore* store_ = nullptr;
    std::unique_ptr<StoreWatch> watch_;
    std::unique_ptr<FrequentPeopleModel> people_;
    FrontPage page_;
    std::vector<std::string> accountIDs_;
    bool syncing_ = false;
};

}  // namespace corvane
