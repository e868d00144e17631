#pragma once
// The main window's questions and alerts, from the store's requests: the error alert, the
// "Move to Trash?" confirmation, and the two permanent delete questions; their texts and what
// their buttons do. Only "Move to Trash" answers Return: the others can't be undone.
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;
struct MessageThread;
struct PermanentDeleteRequest;

class WindowAlerts : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Each alert's buttons (AlertChoices).
    Q_PROPERTY(QVariantMap errorChoices READ errorChoices CONSTANT)
    Q_PROPERTY(QVariantMap trashChoices READ trashChoices CONSTANT)
    Q_PROPERTY(QVariantMap permanentChoices READ permanentChoices NOTIFY changed)
    Q_PROPERTY(QVariantMap bulkChoices READ bulkChoices CONSTANT)
    Q_PROPERTY(bool trashShown READ trashShown NOTIFY changed)
    Q_PROPERTY(QString trashMessage READ trashMessage NOTIFY changed)
    Q_PROPERTY(bool permanentShown READ permanentShown NOTIFY changed)
    Q_PROPERTY(QString permanentTitle READ permanentTitle NOTIFY changed)
    Q_PROPERTY(QString permanentMessage READ permanentMessage NOTIFY changed)
    // "Delete" or "Delete This Message", then "Delete Whole Conversation (n)" for a conversation.
    Q_PROPERTY(QStringList permanentButtons READ permanentButtons NOTIFY changed)
    Q_PROPERTY(bool bulkShown READ bulkShown NOTIFY changed)
    Q_PROPERTY(QString bulkTitle READ bulkTitle NOTIFY changed)
public:
    explicit WindowAlerts(StoreObject& store, QObject* parent = nullptr);
    ~WindowAlerts() override;

    bool errorShown() const;
    QString errorText() const;
    bool trashShown() const;
    QString trashMessage() const;
    bool permanentShown() const;
    QString permanentTitle() const;
    QString permanentMessage() const;
    QStringList permanentButtons() const;
    static QVariantMap errorChoices();
    static QVariantMap trashChoices();
    QVariantMap permanentChoices() const;
    static QVariantMap bulkChoices();
    bool bulkShown() const;
    QString bulkTitle() const;

    static QString trashMessage(const MessageThread& conversation);
    static QString permanentMessage(const PermanentDeleteRequest& request);

    Q_INVOKABLE void dismissError();
    // Moves the conversation the question names to Trash, whatever is selected by now.
    Q_INVOKABLE void confirmTrash();
    Q_INVOKABLE void cancelTrash();
    // Button `index` of permanentButtons: 0 the message alone, 1 its whole conversation.
    Q_INVOKABLE void deletePermanently(int index);
    Q_INVOKABLE void cancelPermanent();
    Q_INVOKABLE void confirmBulk();
    Q_INVOKABLE void cancelBulk();

Q_SIGNALS:
    void changed();

private:
    MailStore& store_;
    std::unique_ptr<StoreWatch> watch_;
};

}  // namespace corvane
