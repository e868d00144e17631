#pragma once
// A conversation row's quick actions: the hover buttons at its trailing end and the swipe
// buttons under it, from the swipe settings. A screen reader's user gets neither (the row's
// spoken actions stand in), though the stored choices stay.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class MessageListController;

class RowActionsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hoverActions READ hoverActions NOTIFY changed)
    Q_PROPERTY(bool swipesActive READ swipesActive NOTIFY changed)

public:
    explicit RowActionsController(MessageListController& list);

    bool hoverActions() const;
    bool swipesActive() const;
    // The hover buttons of a conversation row, in order: action, title, symbol. Snooze only where
    // the conversation can be snoozed.
    Q_INVOKABLE QVariantList hoverButtons(int row) const;
    // A hover button of a conversation row: "archive", "snooze", "star" (and "trash", "read").
    Q_INVOKABLE void rowAction(int row, const QString& action);
    // The swipe buttons of an edge ("leading", "trailing"): action, title, symbol, destructive and
    // tint (a theme colour's name), and whether a long swipe runs the first (the edge's long
    // action is set).
    Q_INVOKABLE QVariantList swipeActions(int row, const QString& edge) const;
    Q_INVOKABLE bool allowsFullSwipe(const QString& edge) const;
    Q_INVOKABLE void swipe(int row, const QString& action);

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
};

}  // namespace corvane
