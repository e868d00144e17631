#pragma once
// The docked reply box under the message open in the reader: it follows the store's open
// conversation (a new conversation gets a new reply; the one left is saved when it holds
// something), owns the body editor, autosaves 4 s after the last change and sends, hands over
// or discards the reply.
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace corvane {

class ComposeEditorController;
class DockedReply;

class DockedReplyModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject* editor READ editorObject CONSTANT)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QStringList attachmentNames READ attachmentNames NOTIFY changed)

public:
    static constexpr int autosaveMs = 4000;

    explicit DockedReplyModel(QObject* parent = nullptr);
    ~DockedReplyModel() override;
    static void registerType();

    QObject* store() const { return store_; }
    void setStore(QObject* store);
    QObject* editorObject() const;
    bool available() const;
    QString placeholder() const;
    bool canSend() const;
    bool expanded() const;
    QString status() const;
    QString error() const { return error_; }
    QStringList attachmentNames() const;

    Q_INVOKABLE bool send(bool archive);
    // The compose window's fields for this reply; the box starts a new one.
    Q_INVOKABLE QVariantMap handOff();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void addFiles(const QList<QUrl>& urls);
    Q_INVOKABLE void removeAttachment(int index);
    Q_INVOKABLE void clearError();
    // A reply idea picked under the message `messageID`: taken into the body (before what is
    // written, after a blank line) only when this reply answers that message; false otherwise.
    Q_INVOKABLE bool insertIdea(const QString& text, const QString& messageID);

Q_SIGNALS:
    void storeChanged();
    void changed();

private Q_SLOTS:
    void followConversation();

private:
    void startReply();

    QPointer<QObject> store_;
    std::unique_ptr<ComposeEditorController> editor_;
    std::unique_ptr<DockedReply> reply_;
    std::string key_;
    // The message the reply answers.
    std::string targetID_;
    // The reply was to start on a message whose body had not come yet.
    bool waitingForBody_ = false;
    QString placeholder_;
    QString error_;
    QTimer autosave_;
};

}  // namespace corvane
