#pragma once
// The reader column's view of a message in its account's Junk: plain text under a bar that says
// so and offers Not Junk and Delete; no HTML, no images, no live links, no attachments to open.
// The main window shows it in place of the reader while `applies` holds.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

namespace corvane {

class MailStore;
class PlainBodyModel;

class JunkReaderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY changed)
    // The open message lies in its own account's Junk and several rows aren't selected.
    Q_PROPERTY(bool applies READ applies NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    Q_PROPERTY(QString senderAddress READ senderAddress NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasBody READ hasBody NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // The body as the view shows it, a block at a time (a PlainBodyModel); a large one is made
    // ready off the window's thread.
    Q_PROPERTY(QObject* bodyBlocks READ bodyBlocks CONSTANT)
    Q_PROPERTY(QString attachmentsNote READ attachmentsNote NOTIFY changed)
    Q_PROPERTY(QString deleteTooltip READ deleteTooltip NOTIFY changed)
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)

public:
    explicit JunkReaderModel(QObject* parent = nullptr);
    ~JunkReaderModel() override;

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    // Tests drive the model straight on a store.
    void setStore(MailStore* store);

    bool applies() const;
    bool hasMessage() const;
    QString subject() const;
    QString senderName() const;
    QString senderAddress() const;
    QString date() const;
    bool loading() const;
    QString error() const;
    bool hasBody() const;
    QString body() const;
    QObject* bodyBlocks() const;
    QString attachmentsNote() const;
    QString deleteTooltip() const;
    double zoom() const;

    // Back to the Inbox, the sender let in; and to Trash (asking first where it already is).
    Q_INVOKABLE void notJunk();
    Q_INVOKABLE void deleteMessage();

Q_SIGNALS:
    void changed();

private:
    void disconnectStore();
    // The blocks follow the message shown.
    void followBody();

    QPointer<QObject> storeObject_;
    MailStore* store_ = nullptr;
    std::vector<std::pair<int, std::size_t>> connections_;
    bool followsZoom_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PlainBodyModel* blocks_;
    // The message whose body is being made ready, and a count of the bodies asked for: one made for
    // a message left is dropped.
    std::string pendingBody_;
    std::size_t bodies_ = 0;
};

}  // namespace corvane
