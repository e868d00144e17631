#pragma once
// The snooze sheet (SnoozeSheet) and its picker (SnoozePickerView).
// The snooze sheet, open while a conversation waits for one (a swipe, the key, "Custom…") or the
// selection's snooze was asked for: its picker (null while closed), the subject line it names
// (the conversation's subject, or how many are selected) and the note under it.
#include <string>

#include <QObject>
#include <QString>

namespace corvane {

class MessageListController;

class SnoozeSheetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* picker READ picker NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)

public:
    explicit SnoozeSheetController(MessageListController& list);

    QObject* picker() const { return picker_; }
    QString subject() const { return subject_; }
    QString note() const;

    // Opens, replaces or closes the sheet after what the store asks for now.
    void sync();

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
    QObject* picker_ = nullptr;
    std::string for_;  // "" closed, "bulk", or the waiting conversation's id
    QString subject_;
};

}  // namespace corvane
