#pragma once
// The custom tab pills (CustomTabPills) follow the built-in tabs.
// The inbox tab strip while tabs apply: the built-in tabs, then the custom tab pills, each with
// its unread count. Choosing a tab shows it; a custom tab's pill moves along the strip, opens in
// the tab editor, or is deleted.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class MessageListController;

class TabStripController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Entries: id, title, symbol, unread (its badge text), selected, custom, accessibleName, help;
    // a custom tab also first and last.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)

public:
    explicit TabStripController(MessageListController& list);

    bool shown() const;
    QVariantList tabs() const;
    // A built-in tab by its raw value, or a custom tab by its id.
    Q_INVOKABLE void selectTab(const QString& tab);
    // Custom tab pills: moving one along the strip, and deleting it. A tab that rules move mail
    // to is deleted only after the question (non-empty when rules refer to it) is answered; the
    // deletion takes those rule actions away too.
    Q_INVOKABLE void moveTab(const QString& id, int by);
    Q_INVOKABLE QString deleteTabQuestion(const QString& id) const;
    Q_INVOKABLE void deleteTab(const QString& id);
    // The tab editor opens over the main window for what these put in the organiser's tab slot:
    // a copy of the tab, or a new one (no name, the "tag" symbol, one blank Subject condition)
    // that joins the strip only when the editor saves it.
    Q_INVOKABLE void editTab(const QString& id);
    Q_INVOKABLE void newTab();

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
};

}  // namespace corvane
