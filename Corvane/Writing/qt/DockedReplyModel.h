#pragma once
// The docked reply box under the message open in the reader: it follows the store's open
// conversation (a new conversation gets a new reply, or the unsent one kept for it in the
// quick-reply center; the one left is kept there and saved when it holds something), owns the
// body editor and the recipients, autosaves 4 s after the last change and sends, hands over or
// discards the reply. While on screen it takes the center's requests: focus (as a reply or a
// reply to all) and text to put in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace corvane {

class ComposeEditorController;
class ComposeFromPickerModel;
class DockedReply;
class TemplateFillModel;
struct ParsedMessage;

class DockedReplyModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject* editor READ editorObject CONSTANT)
    // The sheet that fills a picked template's blanks the message can't.
    Q_PROPERTY(QObject* templateFill READ templateFillObject CONSTANT)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // Expanded whether or not the editor has the focus: the reply holds text or attachments.
    Q_PROPERTY(bool filled READ filled NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The banner under the body: "" (none), "attachment" or "recipients", and its message.
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    // Said to assistive technologies when a send is stopped.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announced)
    Q_PROPERTY(QStringList attachmentNames READ attachmentNames NOTIFY changed)
    Q_PROPERTY(QVariantList attachmentChips READ attachmentChips NOTIFY changed)
    Q_PROPERTY(QString signatureNote READ signatureNote NOTIFY changed)
    Q_PROPERTY(bool canDiscard READ canDiscard NOTIFY changed)
    Q_PROPERTY(QString recipientSummary READ recipientSummary NOTIFY changed)
    Q_PROPERTY(QString recipientHelp READ recipientHelp NOTIFY changed)
    // "Replying to Bob's message from Tue" while the reply answers another message of the
    // conversation than the open one; empty otherwise.
    Q_PROPERTY(QString targetChip READ targetChip NOTIFY changed)
    // The recipients editor's lists; an edit from outside them (reply all, a restore) is told by
    // recipientsChanged, so an edit in a field never comes back to it.
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY recipientsChanged)
    Q_PROPERTY(QString cc READ cc WRITE setCc NOTIFY recipientsChanged)
    Q_PROPERTY(QString bcc READ bcc WRITE setBcc NOTIFY recipientsChanged)
    Q_PROPERTY(bool replyAll READ replyAll WRITE setReplyAll NOTIFY changed)
    Q_PROPERTY(bool showsFromPicker READ showsFromPicker NOTIFY changed)
    // The compact From control and its list (the compose window's, over the same sender
    // choices); null without a store.
    Q_PROPERTY(QObject* from READ fromObject NOTIFY storeChanged)

public:
    static constexpr int autosaveMs = 4000;

    explicit DockedReplyModel(QObject* parent = nullptr);
    ~DockedReplyModel() override;
    static void registerType();

    QObject* store() const { return store_; }
    void setStore(QObject* store);
    QObject* editorObject() const;
    QObject* templateFillObject() const;
    TemplateFillModel& templateFill() { return *fill_; }
    ComposeEditorController& editor() { return *editor_; }
    bool available() const;
    QString placeholder() const;
    bool canSend() const;
    bool expanded() const;
    bool filled() const;
    QString status() const;
    QString error() const { return error_; }
    QString bannerKind() const;
    QString bannerText() const;
    QString announcement() const { return announcement_; }
    // What the app lends every box: the desktop's bell (a send key with nothing to send) and the
    // file chooser (the attach button).
    struct Hooks {
        std::function<void()> bell;
        std::function<QList<QUrl>()> chooseFiles;
    };
    static void setHooks(Hooks hooks);
    // "— " and the sending identity's signature on one line, or empty.
    QString signatureNote() const;
    bool canDiscard() const;
    // The attached files (removable) followed by the body's inline images: {name, removable}.
    QVariantList attachmentChips() const;
    Q_INVOKABLE void chooseFiles();
    QStringList attachmentNames() const;
    QString recipientSummary() const;
    QString recipientHelp() const;
    QString targetChip() const;
    // The chip's action: the message the reply answers opens in the reader.
    Q_INVOKABLE void showReplyTarget();
    QString to() const;
    QString cc() const;
    QString bcc() const;
    void setTo(const QString& text);
    void setCc(const QString& text);
    void setBcc(const QString& text);
    bool replyAll() const;
    // Takes the answered message's recipients for the mode; nothing changes before the message
    // has been read.
    void setReplyAll(bool all);
    bool showsFromPicker() const;
    QObject* fromObject() const;
    ComposeFromPickerModel* fromPicker() const { return from_.get(); }

    // The box came on screen or left it.
    Q_INVOKABLE void setOnScreen(bool onScreen);
    // For the rest of the app: the box on screen focuses its editor (as a reply or a reply to
    // all), or takes a text; false when no box is on screen (the caller opens a compose window).
    Q_INVOKABLE static bool requestFocus(bool all);
    Q_INVOKABLE static bool requestInsert(const QString& text);

    // Send and Send & Archive; the banner's Send Anyway skips the attachment check and keeps the
    // archive request of the send it stopped.
    Q_INVOKABLE bool send(bool archive, bool skipAttachmentCheck = false);
    Q_INVOKABLE void sendAnyway();
    Q_INVOKABLE void dismissBanner();
    // Ctrl+Return in the body (with Shift: and archive); the bell when there is nothing to send.
    bool commandReturn(bool shift);
    // The compose window's fields for this reply; the box starts a new one.
    Q_INVOKABLE QVariantMap handOff();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void addFiles(const QList<QUrl>& urls);
    // Files dropped on the box: each offered to the editor, which places images of a rich body
    // at the caret and hands the rest back to be attached; one batch per file.
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls);
    Q_INVOKABLE void removeAttachment(int index);
    Q_INVOKABLE void clearError();
    // A reply idea picked under the message `messageID`: taken into the body (before what is
    // written, after a blank line) only when this reply answers that message; false otherwise.
    Q_INVOKABLE bool insertIdea(const QString& text, const QString& messageID);

Q_SIGNALS:
    void storeChanged();
    void changed();
    void recipientsChanged();
    // The box's editor takes the keyboard focus.
    void focusRequested();
    // A reply went out (or into the outbox): the box is empty again.
    void sent();
    void announced();

private Q_SLOTS:
    void followConversation();

private:
    void startReply();
    // Keeps the unsent reply in the center (and saves it) or drops it.
    void leave(bool flush = true);
    void arrive();
    void handleCenter(int event);
    void editField(int field, const QString& text);
    // The reply moves to the selected message of the conversation when it is read and has a
    // Message-ID.
    void followSelection();

    QPointer<QObject> store_;
    std::unique_ptr<ComposeEditorController> editor_;
    std::unique_ptr<DockedReply> reply_;
    std::unique_ptr<ComposeFromPickerModel> from_;
    std::unique_ptr<TemplateFillModel> fill_;
    // Where the typed trigger of the template in the fill sheet stands.
    std::optional<std::pair<int, int>> pendingTemplateRange_;
    std::string key_;
    std::string targetID_;
    bool onScreen_ = false;
    int centerToken_ = 0;
    // The reply was to start on a message whose body had not come yet.
    bool waitingForBody_ = false;
    // The quote of a large message is still being made; counts the quotes started, so that one for
    // a message left is dropped.
    bool quotePending_ = false;
    std::size_t quotes_ = 0;
    void makeQuote(const std::shared_ptr<const ParsedMessage>& original);
    QString placeholder_;
    QString error_;
    QString announcement_;
    QTimer autosave_;
};

}  // namespace corvane
