#pragma once
// The reader's conversation as chat bubbles, oldest first: who sent each message, whether it is
// the user's own, the day line above the first message of a day, the text without its quoted
// history, up to three attachment names and the time. It follows its reader's redraws.
#include <vector>

#include <QAbstractListModel>
#include <QLocale>
#include <QPointer>

#include "Reading/core/ConversationBubbles.h"

namespace corvane {

class ReaderModel;

class ConversationBubblesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* reader READ reader WRITE setReader NOTIFY readerChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        idRole = Qt::UserRole + 1,
        senderRole,
        mineRole,
        dayRole,
        textRole,
        chipsRole,
        timeRole,
        colorIndexRole,
    };

    explicit ConversationBubblesModel(QObject* parent = nullptr);

    QObject* reader() const;
    void setReader(QObject* reader);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The day line's text: weekday, day and month, without the year, in the user's locale.
    static QString dayText(Date date, const QLocale& locale);

Q_SIGNALS:
    void readerChanged();
    void countChanged();
    // Another conversation is shown: the view starts at its newest bubble.
    void opened();

private:
    void refresh();

    QPointer<ReaderModel> reader_;
    QMetaObject::Connection connection_;
    std::vector<ConversationBubbles::Bubble> bubbles_;
    std::vector<int> rings_;
};

}  // namespace corvane
