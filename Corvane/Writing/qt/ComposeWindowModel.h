#pragma once
// One compose window as QML sees it: the draft's fields, the From choices, the attachments, the
// send bar's texts and rules, the banner and the close guard, over a ComposeView and its draft
// safety. QML only binds to these and calls the actions; every rule lives in the view or here.
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "MailStore/core/ComposeDraft.h"

namespace corvane {

class ComposeDraftSafety;
class ComposeFromPickerModel;
class ComposeEditorController;
class ComposeLinkPopoverModel;
class ComposeRewriter;
class ComposeView;
class DraftJournalStore;
class TemplateFillModel;
class MailStore;
struct MailTemplate;

class ComposeWindowModel : public QObject {
    Q_OBJECT
    // The draft's fields; a change from outside the field (a restore, a new signature) is told by
    // fieldsChanged, so an edit in the field never comes back to it.
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY fieldsChanged)
    Q_PROPERTY(QString cc READ cc WRITE setCc NOTIFY fieldsChanged)
    Q_PROPERTY(QString bcc READ bcc WRITE setBcc NOTIFY fieldsChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY fieldsChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showCc READ showCc NOTIFY changed)
    Q_PROPERTY(bool showBcc READ showBcc NOTIFY changed)
    // The field that takes the keyboard focus: "to", "cc", "bcc", "subject", "body" or "".
    Q_PROPERTY(QString focusField READ focusField NOTIFY changed)
    // While a screen reader runs, the window's first focus waits for the window to be active: the
    // desktop is told of the focus before the activation, and a screen reader that hears the
    // focus first never says the window's title.
    Q_PROPERTY(bool focusAwaitsActiveWindow READ focusAwaitsActiveWindow CONSTANT)
    Q_PROPERTY(bool showsFromRow READ showsFromRow NOTIFY changed)
    // {name, size} per attachment, the size as the locale writes byte counts.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY changed)
    Q_PROPERTY(bool loadingAttachments READ loadingAttachments NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)
    Q_PROPERTY(bool showsSizeWarning READ showsSizeWarning NOTIFY changed)
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool isReply READ isReply NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY changed)
    // "Send", or "Schedule for " and the send time's caption.
    Q_PROPERTY(QString sendAccessibleName READ sendAccessibleName NOTIFY changed)
    // The send-later chip's text ("" without a send time) and the reminder chip's ("" without one).
    Q_PROPERTY(QString sendAtText READ sendAtText NOTIFY changed)
    Q_PROPERTY(QString reminderText READ reminderText NOTIFY changed)
    Q_PROPERTY(int followUpDays READ followUpDays NOTIFY changed)
    // {title, symbol} per send-later choice, built when asked (the menu asks as it opens).
    Q_PROPERTY(QVariantList sendLaterChoices READ sendLaterChoices NOTIFY changed)
    Q_PROPERTY(bool showSendLater READ showSendLater WRITE setShowSendLater NOTIFY changed)
    Q_PROPERTY(bool showReminder READ showReminder WRITE setShowReminder NOTIFY changed)
    // The pickers of the two popovers, built afresh each time one opens (null while closed).
    Q_PROPERTY(QObject* sendLaterPicker READ sendLaterPicker NOTIFY pickersChanged)
    Q_PROPERTY(QObject* reminderPicker READ reminderPicker NOTIFY pickersChanged)
    Q_PROPERTY(QString undoSendTitle READ undoSendTitle NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusFailed READ statusFailed NOTIFY changed)
    // "" (none), "forgottenAttachment", "recipientProblems" or "error", and its text.
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    // Each recipient row's problem sentences, one a line ("" while none are shown).
    Q_PROPERTY(QString toProblems READ toProblems NOTIFY changed)
    Q_PROPERTY(QString ccProblems READ ccProblems NOTIFY changed)
    Q_PROPERTY(QString bccProblems READ bccProblems NOTIFY changed)
    // The close guard's question is on screen.
    Q_PROPERTY(bool askingToSave READ askingToSave NOTIFY changed)
    Q_PROPERTY(bool confirmDiscard READ confirmDiscard NOTIFY changed)
    // The two questions' buttons (AlertChoices): Save answers Return; Discard, which can't be
    // undone, doesn't.
    Q_PROPERTY(QVariantMap closeChoices READ closeChoices CONSTANT)
    Q_PROPERTY(QVariantMap discardChoices READ discardChoices CONSTANT)
    // The Discard confirmation's message: the saved draft goes too, or nothing.
    Q_PROPERTY(QString discardMessage READ discardMessage NOTIFY changed)
    // The body's editor and its link popover.
    Q_PROPERTY(QObject* editor READ editorObject CONSTANT)
    Q_PROPERTY(QObject* link READ linkObject CONSTANT)
    // The From control and its list.
    Q_PROPERTY(QObject* from READ fromObject CONSTANT)
    Q_PROPERTY(QObject* storeObject READ storeObject CONSTANT)
    // The Templates menu's entries (the store's templates by name) and the fill sheet.
    Q_PROPERTY(QStringList templateNames READ templateNames NOTIFY changed)
    Q_PROPERTY(QObject* templateFill READ templateFillObject CONSTANT)
    // The format popover: the body's format (0 rich, 1 plain, 2 Markdown), the note under the
    // picker for plain and Markdown, and the link button's help.
    Q_PROPERTY(int formatIndex READ formatIndex NOTIFY changed)
    Q_PROPERTY(QString formatNote READ formatNote NOTIFY changed)
    // The body's format by name ("Rich Text", "Plain Text", "Markdown"), for the Format button.
    Q_PROPERTY(QString formatName READ formatName NOTIFY changed)
    Q_PROPERTY(QString linkHelp READ linkHelp NOTIFY changed)
    // The Format menu's items: only while the body is rich text that can still be edited.
    Q_PROPERTY(bool formatMenuEnabled READ formatMenuEnabled NOTIFY changed)
    // The Rewrite menu: offered with writing help on and a provider set up for it; busy while a
    // rewrite runs.
    Q_PROPERTY(bool rewriteOffered READ rewriteOffered NOTIFY changed)
    Q_PROPERTY(bool rewriting READ rewriting NOTIFY changed)
    // The Rewrite menu's title: "Rewrite", or "Rewriting…" while one runs.
    Q_PROPERTY(QString rewriteTitle READ rewriteTitle NOTIFY changed)
    // What was last said to assistive technologies (why a send stopped); the view posts each one
    // as an alert without moving the focus.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announced)
public:
    // What the window runs through; the store and the journal outlive it.
    struct Services {
        std::shared_ptr<MailStore> store;
        std::shared_ptr<DraftJournalStore> journal;
        std::function<void()> openSettings;
        // The open panel: the files chosen, none when cancelled.
        std::function<QList<QUrl>()> chooseFiles;
        // The store's QML object: the recipient fields suggest the people in its mail.
        QObject* storeObject = nullptr;
        // The rewrite's provider; unset: the one the AI settings route rewrites to.
        std::function<void(std::string, int style, std::function<void(std::expected<std::string, std::string>)>)>
            rewrite = {};
        // Return in a schedule picker with nothing to pick: the desktop's bell in the app.
        std::function<void()> beep = {};
    };
    ComposeWindowModel(Services services, ComposeDraft draft, QList<QUrl> files, QObject* parent = nullptr);
    ~ComposeWindowModel() override;

    // The window's fields ("to", "cc", "bcc", "subject", "body", "inReplyTo", "accountID",
    // "identityEmail", "references", "replyMailbox", "replyUID") as a draft of the store's.
    static ComposeDraft draftFromFields(MailStore& store, const QVariantMap& fields);

    ComposeView& view() { return *view_; }
    ComposeEditorController& editor() { return *editor_; }
    ComposeLinkPopoverModel& linkPopover() { return *link_; }
    QObject* editorObject() const;
    QObject* linkObject() const;
    QObject* fromObject() const;
    ComposeFromPickerModel& fromPicker() { return *from_; }
    QObject* storeObject() const { return services_.storeObject; }
    QStringList templateNames() const;
    QObject* templateFillObject() const;
    TemplateFillModel& templateFill() { return *fill_; }
    int formatIndex() const;
    QString formatNote() const;
    QString formatName() const;
    QString linkHelp() const;
    bool formatMenuEnabled() const;
    bool rewriteOffered() const;
    bool rewriting() const;
    QString rewriteTitle() const;
    // The send bar's forms for the widths it measured: {chipsFull, toolsFull}.
    Q_INVOKABLE QVariantMap sendBarForms(double room, double chipsFull, double chipsCompact, double toolsFull,
                                         double toolsCompact) const;
    QString announcement() const { return announcement_; }
    // 0 shorter, 1 friendlier, 2 more formal, 3 spelling and grammar.
    Q_INVOKABLE void rewrite(int style);

    QString to() const;
    QString cc() const;
    QString bcc() const;
    QString subject() const;
    QString body() const;
    void setTo(const QString& text);
    void setCc(const QString& text);
    void setBcc(const QString& text);
    void setSubject(const QString& text);
    void setBody(const QString& text);
    QString title() const;
    bool showCc() const;
    bool showBcc() const;
    QString focusField() const;
    static bool focusAwaitsActiveWindow();
    bool showsFromRow() const;
    QVariantList attachments() const;
    bool loadingAttachments() const;
    QString loadingText() const;
    bool showsSizeWarning() const;
    QString discardMessage() const;
    static QVariantMap closeChoices();
    static QVariantMap discardChoices();
    bool dropTargeted() const;
    void setDropTargeted(bool targeted);
    bool canSend() const;
    bool sending() const;
    bool isReply() const;
    QString sendTitle() const;
    QString sendHelp() const;
    QString sendAccessibleName() const;
    QString sendAtText() const;
    QString reminderText() const;
    int followUpDays() const;
    QVariantList sendLaterChoices() const;
    bool showSendLater() const;
    void setShowSendLater(bool shown);
    bool showReminder() const;
    void setShowReminder(bool shown);
    QObject* sendLaterPicker() const;
    QObject* reminderPicker() const;
    QString undoSendTitle() const;
    QString statusText() const;
    bool statusFailed() const;
    QString bannerKind() const;
    QString bannerText() const;
    QString toProblems() const;
    QString ccProblems() const;
    QString bccProblems() const;
    bool askingToSave() const { return askingToSave_; }
    bool confirmDiscard() const;

    // The window showed: the draft opens, the journal's newer copy comes back, handed files load.
    Q_INVOKABLE void appeared();
    // The format popover's picker: converts the body and remembers the choice for new windows.
    Q_INVOKABLE void chooseFormat(int index);
    // The link popover, only for a rich body.
    Q_INVOKABLE void openLinkPopover();
    // A template from the Templates menu: in at once when nothing is left to fill, else the sheet.
    Q_INVOKABLE void pickTemplate(int index);
    Q_INVOKABLE void editTemplates();
    Q_INVOKABLE void showCcLine();
    Q_INVOKABLE void showBccLine();
    Q_INVOKABLE void focusTaken();
    Q_INVOKABLE void send(bool archive);
    // The forgotten-attachment banner's Send Anyway (and Ctrl+Return while it shows).
    Q_INVOKABLE void sendAnyway();
    Q_INVOKABLE void editRecipients();
    Q_INVOKABLE void dismissBanner();
    Q_INVOKABLE void saveDraft();
    Q_INVOKABLE void addFiles(const QList<QUrl>& urls);
    // The open panel, then the chosen files.
    Q_INVOKABLE void attach();
    Q_INVOKABLE void removeAttachment(int index);
    Q_INVOKABLE void chooseSendLater(int index);
    Q_INVOKABLE void sendNowInstead();
    // 0: no reminder.
    Q_INVOKABLE void setFollowUpDays(int days);
    Q_INVOKABLE void openUndoSendSettings();
    // Whether a close may go on; with unsaved changes it asks first and says no.
    Q_INVOKABLE bool shouldClose();
    // The close question's answer: 0 Save, 1 Don't Save, 2 Cancel. Save and Don't Save close.
    Q_INVOKABLE void answerClose(int answer);
    Q_INVOKABLE void requestDiscard();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void keepEditing();
    // The window went away: the last save and the journal's leave step.
    Q_INVOKABLE void closed();

Q_SIGNALS:
    void changed();
    void fieldsChanged();
    void pickersChanged();
    void announced();
    // The close was confirmed: the window closes now.
    void closeNow();

private:
    void edited();
    void viewChanged();
    // `handedIn`: the files the window was opened with, which are no edit of the person's.
    void addFiles(const QList<QUrl>& urls, bool handedIn);
    // Builds or drops the pickers to follow the view's popover flags.
    void syncPickers();
    // Settles the draft's body and loads it into the editor.
    void connectEditor();
    // A picked template, from the menu (no range) or the editor's popup (the typed trigger).
    void pickTemplate(const MailTemplate& picked, std::optional<std::pair<int, int>> range);
    // The blanks' values known from the draft without asking: names, date and the like.
    std::map<std::string, std::string> automaticTemplateValues() const;
    void applyTemplate(const MailTemplate& picked, const std::map<std::string, std::string>& values,
                       std::optional<std::pair<int, int>> range);

    Services services_;
    std::unique_ptr<ComposeView> view_;
    std::unique_ptr<ComposeEditorController> editor_;
    std::unique_ptr<ComposeLinkPopoverModel> link_;
    std::unique_ptr<ComposeFromPickerModel> from_;
    std::unique_ptr<TemplateFillModel> fill_;
    std::unique_ptr<ComposeRewriter> rewriter_;
    // Where a template picked in the editor goes once its sheet is filled.
    std::optional<std::pair<int, int>> pendingTemplateRange_;
    std::unique_ptr<ComposeDraftSafety> safety_;
    QObject* sendLaterPicker_ = nullptr;
    QObject* reminderPicker_ = nullptr;
    QList<QUrl> files_;
    QString announcement_;
    bool askingToSave_ = false;
    bool closeConfirmed_ = false;
    bool left_ = false;
    bool bodyFocusPending_ = false;
    // The content whose body the fields last showed, to tell a change from outside them: shared
    // with the window's snapshots and the editor, so that keeping it copies no body of megabytes.
    std::shared_ptr<const ComposeDraft::Content> shown_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
