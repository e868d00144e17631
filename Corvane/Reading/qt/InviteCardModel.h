#pragma once
// The invitation card's model: the reader's focused message's invitation as the card draws it
// (date stub, title, time, recurrence, place or video link, organizer and guests, the person's
// day), and its actions: answering through the store, which sends the iMIP reply, and adding the
// event to the calendar or, for the organizer's own cancellation, taking it out again.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Calendar/CalendarInvite.h"
#include "MailStore/core/OpenMessage.h"

namespace corvane {

class ReaderModel;
class StoreTask;

class InviteCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* reader READ reader WRITE setReader NOTIFY readerChanged)
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    // The date stub: month (abbreviated, capitals), day of the month, weekday (abbreviated).
    Q_PROPERTY(QString month READ month NOTIFY changed)
    Q_PROPERTY(QString day READ day NOTIFY changed)
    Q_PROPERTY(QString weekday READ weekday NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString titleHelp READ titleHelp NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString recurrence READ recurrence NOTIFY changed)
    // A place, or a video link (its label is the link's host).
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QString videoLabel READ videoLabel NOTIFY changed)
    Q_PROPERTY(QString guestsText READ guestsText NOTIFY changed)
    // The guest list: the organizer's row (name, email, caption), then the guests', and the line
    // for those past the first 30.
    Q_PROPERTY(QVariantList guestRows READ guestRows NOTIFY changed)
    Q_PROPERTY(QString moreGuests READ moreGuests NOTIFY changed)
    Q_PROPERTY(bool canRespond READ canRespond NOTIFY changed)
    // One per answer: id, title, selected, busy, help.
    Q_PROPERTY(QVariantList answers READ answers NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool inCalendar READ inCalendar NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
    // The person's day beside the invitation (only while a calendar service answers): rows of id,
    // time, title, help, color and invite (the invitation's own entry).
    Q_PROPERTY(bool showsDay READ showsDay NOTIFY changed)
    Q_PROPERTY(QVariantList dayRows READ dayRows NOTIFY changed)
    Q_PROPERTY(bool nothingElse READ nothingElse NOTIFY changed)

public:
    explicit InviteCardModel(QObject* parent = nullptr);
    ~InviteCardModel() override;
    static void registerType();

    QObject* reader() const;
    void setReader(QObject* reader);

    bool present() const { return invite_.has_value(); }
    bool cancelled() const;
    QString accessibleLabel() const;
    QString month() const;
    QString day() const;
    QString weekday() const;
    QString title() const;
    QString titleHelp() const;
    QString timeText() const;
    QString recurrence() const;
    QString location() const;
    QString videoLabel() const;
    QString guestsText() const;
    QVariantList guestRows() const;
    QString moreGuests() const;
    bool canRespond() const;
    QVariantList answers() const;
    bool sending() const { return sending_.has_value(); }
    bool inCalendar() const;
    bool canAdd() const;
    bool canRemove() const;
    bool showsDay() const;
    QVariantList dayRows() const;
    bool nothingElse() const;

    Q_INVOKABLE void respond(const QString& answer);
    Q_INVOKABLE void addToCalendar();
    Q_INVOKABLE void removeFromCalendar();
    Q_INVOKABLE void openVideo();

Q_SIGNALS:
    void readerChanged();
    void changed();

private:
    void refresh();
    void loadStoredResponse();
    std::string sender() const;
    void showError(const std::string& text) const;
    void addQuietly(const CalendarInvite& invite);

    QPointer<ReaderModel> reader_;
    QMetaObject::Connection readerConnection_;
    QMetaObject::Connection bridgeConnection_;
    std::optional<CalendarInvite> invite_;
    std::optional<OpenMessage> open_;
    std::optional<CalendarInvite::Response> sending_;
    std::optional<CalendarInvite::Response> sent_;
    std::shared_ptr<StoreTask> task_;
};

}  // namespace corvane
