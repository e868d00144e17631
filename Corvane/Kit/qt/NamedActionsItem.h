#pragma once
// The message list's rows offer their named actions (RowAccessibilityActions) through it.
// An item a screen reader meets as one element whose own texts and icons are left out: it speaks
// the label the view gives it (its `Accessible` settings) and offers commands as named actions
// beside its press, which the view lists and answers. The message list's rows (Archive, Move to
// Trash, Mark as Read…) and the sidebar's profile tiles (Edit Profile) are built on it; a
// control that takes the focus itself carries AccessibleElement instead, the same element.
#include <QQuickItem>
#include <QStringList>

namespace corvane {

class NamedActionsItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QStringList accessibleActions READ accessibleActions WRITE setAccessibleActions NOTIFY
                   accessibleActionsChanged)
public:
    explicit NamedActionsItem(QQuickItem* parent = nullptr);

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
