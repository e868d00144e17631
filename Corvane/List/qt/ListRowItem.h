#pragma once
// The item each line of the message list is built on. For a screen reader a conversation or
// sender-group row is one element whose own texts and icons are left out: it speaks the label the
// view gives it and offers the row's commands as named actions (Archive, Move to Trash, Mark as
// Read…; Expand, Mark All as Read, Archive All), which the view lists and answers.
#include <QQuickItem>
#include <QStringList>

namespace corvane {

class ListRowItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QStringList accessibleActions READ accessibleActions WRITE setAccessibleActions NOTIFY
                   accessibleActionsChanged)
public:
    explicit ListRowItem(QQuickItem* parent = nullptr);

    QStringList accessibleActions() const { return actions_; }
    void setAccessibleActions(const QStringList& actions);

    static void registerType();

Q_SIGNALS:
    void accessibleActionsChanged();
    // A screen reader chose one of the named actions.
    void accessibleActionChosen(const QString& name);

private:
    QStringList actions_;
};

}  // namespace corvane
