#pragma once
// The view options menu's own choices beside the look: conversations or single messages, the
// shown inbox tab's grouping by sender, and whether "Show VIPs First" applies (an inbox, with
// VIPs to put first).
#include <QObject>
#include <QString>

namespace corvane {

class MessageListController;

class ListViewMenuController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool conversationView READ conversationView NOTIFY changed)
    Q_PROPERTY(bool groupBySender READ groupBySender NOTIFY changed)
    Q_PROPERTY(QString groupBySenderTitle READ groupBySenderTitle NOTIFY changed)
    Q_PROPERTY(bool inboxSelected READ inboxSelected NOTIFY changed)
    Q_PROPERTY(bool hasVips READ hasVips NOTIFY changed)

public:
    explicit ListViewMenuController(MessageListController& list);

    bool conversationView() const;
    bool groupBySender() const;
    // The grouping toggle for the inbox tab shown ("Group Updates by Sender"); empty where it is
    // not offered (no inbox tabs, or a custom tab).
    QString groupBySenderTitle() const;
    bool inboxSelected() const;
    bool hasVips() const;
    Q_INVOKABLE void setConversationView(bool on);
    Q_INVOKABLE void setGroupBySender(bool on);

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
};

}  // namespace corvane
