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
    // Whether it folds rows away (a sender group), and whether they show now: told as its
    // expandable and expanded or collapsed state.
    Q_PROPERTY(bool expandable READ expandable WRITE setExpandable NOTIFY expandableChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
public:
    explicit NamedActionsItem(QQuickItem* parent = nullptr);

    QStringList accessibleActions() const { return actions_; }
    void setAccessibleActions(const QStringList& actions);
    bool expandable() const { return expandable_; }
    void setExpandable(bool on);
    bool expanded() const { return expanded_; }
    void setExpanded(bool on);

    static void registerType();

Q_SIGNALS:
    void accessibleActionsChanged();
    void expandableChanged();
    void expandedChanged();
    // A screen reader chose one of the named actions.
    void accessibleActionChosen(const QString& name);

private:
    // The state changed: a screen reader is told.
    void expansionChanged() const;

    QStringList actions_;
    bool expandable_ = false;
    bool expanded_ = false;
};

}  // namespace corvane
