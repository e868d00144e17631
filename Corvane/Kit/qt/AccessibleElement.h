#pragma once
// A control a screen reader meets as one element, the one that takes the focus: its own parts
// are left out, it says when it can't act (Qt Quick's own elements say every control is enabled),
// and it offers its press and, beside it, named commands that the view lists and answers.
// Attached to any item in QML; NamedActionsItem is an item built the same way, and every spin box
// is one, its value, range and step told as real numbers.
//
//   AbstractButton {
//       Accessible.name: "plan.pdf, 2 KB"
//       AccessibleElement.actions: ["Save", "Open"]
//       AccessibleElement.onActionChosen: (name) => ...
//   }
//
// Role, name, description and selection come from the item's `Accessible` settings; a button
// without a role set is a push button, without a name its text.
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QtQml/qqml.h>

class QAccessibleInterface;
class QQuickItem;

namespace corvane {

class AccessibleElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList actions READ actions WRITE setActions NOTIFY actionsChanged)
    QML_ATTACHED(AccessibleElement)
public:
    explicit AccessibleElement(QObject* item);

    QStringList actions() const { return actions_; }
    void setActions(const QStringList& actions);

    static AccessibleElement* qmlAttachedProperties(QObject* item);
    static void registerType();
    // The screen reader's element for `item` from now on: a NamedActionsItem, or an item with
    // these settings attached. Installed once, after Qt Quick's own, so asked first.
    static void serveScreenReaders();
    // A screen reader's parent of `item`: the nearest item above it that it knows, else its window.
    static QAccessibleInterface* accessibleParent(const QQuickItem* item);
    // The attached object its QML `Accessible.*` settings live in; none without any.
    static QObject* accessibleSettings(const QQuickItem* item);
    // Where it lies on the screen.
    static QRect screenRect(const QQuickItem* item);

Q_SIGNALS:
    void actionsChanged();
    // A screen reader chose one of the named actions.
    void actionChosen(const QString& name);

private:
    QStringList actions_;
};

}  // namespace corvane
