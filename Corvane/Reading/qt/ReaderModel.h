#pragma once
// The reader pane's model: the store's open message or conversation as the pane shows it. Plain
// text stays plain text (the web engine is not started for it); HTML mail and conversations are
// published to the reader's web engine as finished, sanitised pages. It decides every navigation
// of the page (none happens inside it), the remote-images bar, the code card and the link
// warning.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "Calendar/CalendarInvite.h"
#include "MailStore/core/OpenMessage.h"
#include "MIME/MailAttachment.h"
#include "Reading/core/ReaderLinkHandler.h"
#include "Surfaces/ReaderCommand.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

class DefaultsDomain;
class MailStore;
class MessageWindowModel;
class PlainBodyModel;
class StoreObject;
struct ReaderCards;
struct ReaderPrivacyChip;
class ReaderRenderer;

class ReaderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // The app's dark appearance: pages that follow the appearance turn dark with it.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY storeChanged)
    // The pane's window is the key window: only then does the main window's reader act on the
    // reader commands that keys and the command bar post.
    // The UI theme the views are drawn in (the one chosen in the settings, or the screenshot
    // tool's), whose colours the pages take: a change redraws them.
    Q_PROPERTY(QString themeID READ themeID WRITE setThemeID NOTIFY storeChanged)
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY storeChanged)
    // A message window's message (accountID, mailbox, uid): shown and kept while the store's open
    // message moves on.
    Q_PROPERTY(QVariantMap route READ route WRITE setRoute NOTIFY storeChanged)
    // A message window's own load of its message (a MessageWindowModel): the reader shows what it
    // loaded, whatever the store has open.
    Q_PROPERTY(QObject* messageWindow READ messageWindow WRITE setMessageWindow NOTIFY storeChanged)
    // The message lies in its account's Junk: plain text only, nothing loaded, no links.
    Q_PROPERTY(bool isJunk READ isJunk NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString sender READ sender NOTIFY changed)
    Q_PROPERTY(QString recipients READ recipients NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
    // The plain body as the view shows it, a block at a time (a PlainBodyModel): bodyText, and
    // quotedText while it is unfolded.
    Q_PROPERTY(QObject* plainBody READ plainBody CONSTANT)
    // The single message's body is on its way: not loaded yet, or formatted mail whose render
    // hasn't arrived (its text conversion is never shown in its place). The pane shows a spinner.
    Q_PROPERTY(bool bodyLoading READ bodyLoading NOTIFY changed)
    // A plain body's quoted history, folded behind its button ("" when it has none), and whether
    // it is unfolded.
    Q_PROPERTY(QString quotedText READ quotedText NOTIFY changed)
    Q_PROPERTY(bool quotesShown READ quotesShown NOTIFY changed)
    // The pane's note for the Outbox (always) and the Screener (while no message is open):
    // symbol, title and text; empty otherwise.
    Q_PROPERTY(QVariantMap note READ note NOTIFY changed)
    // The Screener's question about a first-time sender (the Screener selected, in the main
    // window): the sender as the bar names them and their address; empty without the bar.
    Q_PROPERTY(QString screenerSender READ screenerSender NOTIFY changed)
    Q_PROPERTY(QString screenerAddress READ screenerAddress NOTIFY changed)
    // The single message's load failure, shown in place of its body ("" when it loaded).
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool showsPage READ showsPage NOTIFY changed)
    Q_PROPERTY(QObject* profile READ profile NOTIFY changed)
    // What a page's view runs as it loads and as it gives up the keys (ReaderWebEngine).
    Q_PROPERTY(QString focusRestScript READ focusRestScript CONSTANT)
    Q_PROPERTY(QString focusBackScript READ focusBackScript CONSTANT)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY changed)
    // How a conversation is drawn once loaded: "document" (one page), "rows" (a native row per
    // message) or "bubbles" (chat bubbles); "" for a single message or while loading.
    Q_PROPERTY(QString threadLayout READ threadLayout NOTIFY changed)
    // A conversation's layout picker (chat bubbles, else letters) and its "Conversation options"
    // menu (id, title; a divider has neither); the menu is empty for a single message.
    Q_PROPERTY(bool bubbleConversation READ bubbleConversation NOTIFY changed)
    Q_PROPERTY(QVariantList conversationMenu READ conversationMenu NOTIFY changed)
    // The open message is a draft: the bar that reopens it shows (main window only).
    Q_PROPERTY(bool showsDraftBar READ showsDraftBar NOTIFY changed)
    Q_PROPERTY(bool showsImagesBar READ showsImagesBar NOTIFY changed)
    // "Always Load from …" (empty without a sender to name: a conversation names one only when all
    // its messages come from one address).
    Q_PROPERTY(QString alwaysLoadTitle READ alwaysLoadTitle NOTIFY changed)
    // The privacy shield's chip: its title ("" when the shield found nothing), tone ("alert",
    // "soft", "success") and report lines.
    Q_PROPERTY(QString privacyTitle READ privacyTitle NOTIFY changed)
    Q_PROPERTY(QString privacyTone READ privacyTone NOTIFY changed)
    Q_PROPERTY(QStringList privacyLines READ privacyLines NOTIFY changed)
    // The code card: the code as found, as shown (grouped for reading), and the copy button's
    // title and symbol ("Copied" once copied from this card for the message it shows).
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString groupedCode READ groupedCode NOTIFY changed)
    Q_PROPERTY(QString copyCodeTitle READ copyCodeTitle NOTIFY changed)
    Q_PROPERTY(QString copyCodeSymbol READ copyCodeSymbol NOTIFY changed)
    // The sign-in link card (a message without a code): the link's host or whole text, the link,
    // and the button's tooltip; empty without a card.
    Q_PROPERTY(QString signInLinkTitle READ signInLinkTitle NOTIFY changed)
    Q_PROPERTY(QString signInLinkText READ signInLinkText NOTIFY changed)
    Q_PROPERTY(QString signInLinkHelp READ signInLinkHelp NOTIFY changed)
    // The conversation's summary strip (generating, chipSymbol, chipText, note, lines, busyLabel);
    // empty when there is nothing to draw.
    Q_PROPERTY(QVariantMap summaryStrip READ summaryStrip NOTIFY changed)
    Q_PROPERTY(bool showsLinkWarning READ showsLinkWarning NOTIFY linkWarningChanged)
    Q_PROPERTY(QString linkWarningTitle READ linkWarningTitle NOTIFY linkWarningChanged)
    Q_PROPERTY(QString linkWarningText READ linkWarningText NOTIFY linkWarningChanged)
    Q_PROPERTY(QString proposedPdfPath READ proposedPdfPath NOTIFY changed)
    Q_PROPERTY(QUrl printUrl READ printUrl NOTIFY printChanged)
    Q_PROPERTY(QString pdfPath READ pdfPath NOTIFY printChanged)
    Q_PROPERTY(QString printStatus READ printStatus NOTIFY printChanged)
    // The title block: subject, meta line (and its tooltip), and the status pills (id, text,
    // symbol, slot (-1 for a fixed colour), colour, help, removable).
    Q_PROPERTY(QString titleSubject READ titleSubject NOTIFY changed)
    Q_PROPERTY(QString titleMeta READ titleMeta NOTIFY changed)
    Q_PROPERTY(QString titleMetaHelp READ titleMetaHelp NOTIFY changed)
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    // The sender check badge (symbol, tone, tooltip, accessibleName, hint, detailsSymbol,
    // detailsTitle, detailsTone, reason, checkedBy, rows of label and value); empty when silent.
    Q_PROPERTY(QVariantMap senderBadge READ senderBadge NOTIFY changed)
    // The warning banner (title, reason, lines, caution); empty when there is nothing to warn of.
    Q_PROPERTY(QVariantMap senderWarning READ senderWarning NOTIFY changed)
    Q_PROPERTY(bool canMoveToJunk READ canMoveToJunk NOTIFY changed)
    Q_PROPERTY(QString blockSenderHelp READ blockSenderHelp NOTIFY changed)
    // The attachment chips (id, name, byteCount, risky, help, openTitle) and their label.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY changed)
    Q_PROPERTY(QString attachmentsLabel READ attachmentsLabel NOTIFY changed)
    // The message's list can be left (the reader offers "Unsubscribe").
    Q_PROPERTY(bool canUnsubscribe READ canUnsubscribe NOTIFY changed)
    Q_PROPERTY(QString attachmentStatus READ attachmentStatus NOTIFY attachmentStatusChanged)
public:
    // What the receiving server vouched for about a message's sender (none for the junk reader).
    std::optional<SenderAuthentication> authOf(const OpenMessage& message) const;
    explicit ReaderModel(QObject* parent = nullptr);
    ~ReaderModel() override;
    // Registers the type for QML ("import Corvane.Reading", ReaderModel).
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    QVariantMap route() const { return route_; }
    void setRoute(const QVariantMap& route);
    QObject* messageWindow() const;
    void setMessageWindow(QObject* window);
    bool isJunk() const { return junk_; }
    bool dark() const { return dark_; }
    void setDark(bool dark);
    QString themeID() const { return themeID_; }
    void setThemeID(const QString& id);
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);
    bool hasMessage() const { return !messages_.empty(); }
    QString subject() const;
    QString sender() const;
    QString recipients() const;
    QString date() const;
    QString initials() const;
    QString bodyText() const;
    QObject* plainBody() const;
    bool bodyLoading() const;
    QString loadError() const;
    QVariantMap note() const;
    QString screenerSender() const;
    QString screenerAddress() const;
    // "allowed", "promotions" or "blocked" for the Screener bar's sender.
    Q_INVOKABLE void decideScreener(const QString& decision);
    QString quotedText() const;
    bool quotesShown() const;
    Q_INVOKABLE void toggleQuotes();
    // "Try Again" after a load failure: a message window loads its own message again; the main
    // reader opens the selected message anew.
    Q_INVOKABLE void tryAgain();
    bool showsPage() const { return !pageUrl_.isEmpty(); }
    QObject* profile() const;
    static QString focusRestScript();
    static QString focusBackScript();
    QUrl pageUrl() const { return pageUrl_; }
    int messageCount() const { return int(messages_.size()); }
    QString threadLayout() const { return threadLayout_; }
    // The messages shown, oldest first.
    const std::vector<OpenMessage>& messages() const { return messages_; }
    bool bubbleConversation() const;
    // Chat bubbles or letters for every conversation.
    Q_INVOKABLE void setBubbleConversation(bool on);
    QVariantList conversationMenu() const;
    // A "Conversation options" item by its id.
    Q_INVOKABLE void conversationCommand(const QString& id);
    bool showsDraftBar() const;
    // "Edit Draft": the open draft in a compose window; nothing when no draft can be made of it.
    Q_INVOKABLE void editDraft();
    bool showsImagesBar() const;
    QString alwaysLoadTitle() const;
    QString privacyTitle() const;
    QString privacyTone() const;
    QStringList privacyLines() const;
    QString code() const;
    QString groupedCode() const;
    QString copyCodeTitle() const { return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy Code"); }
    QString copyCodeSymbol() const { return copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }
    QString signInLinkTitle() const;
    QString signInLinkText() const;
    QString signInLinkHelp() const;
    // Hands the sign-in link to the desktop's browser.
    Q_INVOKABLE void openSignInLink();
    QVariantMap summaryStrip() const;
    bool showsLinkWarning() const { return warning_.has_value(); }
    QString linkWarningTitle() const;
    QString linkWarningText() const;

    // "Load Images": the messages shown now load their remote images.
    Q_INVOKABLE void loadImages();
    // Remembers the sender for automatic loading and loads this message's images.
    Q_INVOKABLE void alwaysLoadImages();
    Q_INVOKABLE void copyCode();
    // The page's navigation request (a QWebEngineNavigationRequest): only the document's own
    // load goes ahead; a link click is handled as a link and refused.
    Q_INVOKABLE void decideNavigation(QObject* request);
    // A request for a new window (a QWebEngineNewWindowRequest): no window; its link is handled.
    Q_INVOKABLE void decideNewWindow(QObject* request);
    Q_INVOKABLE void openAnyway();
    Q_INVOKABLE void cancelLink();
    // Where "Export as PDF" proposes to save: the documents folder, the subject as the name.
    QString proposedPdfPath() const;
    // The print page being written as a PDF (empty when none is), and the file it goes to.
    QUrl printUrl() const { return printUrl_; }
    QString pdfPath() const { return pdfPath_; }
    QString printStatus() const { return printStatus_; }
    // Writes the open message or conversation as a PDF: its print page, built from sanitised
    // renders only, loaded by a hidden page of the same locked-down engine.
    Q_INVOKABLE void exportPdf(const QString& path);
    Q_INVOKABLE void pdfFinished(const QString& path, bool success);
    // Prints the open message or conversation on paper: its print page, written as a PDF by the
    // same hidden page, goes to the printer the print dialog chooses.
    Q_INVOKABLE void print();

    QString titleSubject() const;
    QString titleMeta() const;
    QString titleMetaHelp() const;
    QVariantList pills() const;
    Q_INVOKABLE void removePill(const QString& id);
    QVariantMap senderBadge() const;
    // The badge of one message's sender checks (a header over a message of the conversation).
    QVariantMap senderBadgeOf(const OpenMessage& message) const;
    QVariantMap senderWarning() const;
    bool canMoveToJunk() const;
    QString blockSenderHelp() const;
    Q_INVOKABLE void moveToJunk();
    Q_INVOKABLE void blockSender();

    bool canUnsubscribe() const;
    // Asks the store for the confirmation sheet of the shown message's list.
    Q_INVOKABLE void unsubscribe();

    QVariantList attachments() const;
    QString attachmentsLabel() const;
    QString attachmentStatus() const { return attachmentStatus_; }
    // Opens the attachment in its default application unless it is risky and not yet confirmed;
    // false when it must ask first.
    Q_INVOKABLE bool openAttachment(int index, bool confirmed);
    // Shows the message's attachments in the app's preview, starting at `index`.
    Q_INVOKABLE void previewAttachment(int index);
    Q_INVOKABLE QString riskyTitle(int index) const;
    Q_INVOKABLE QString riskyText() const;
    // Where Save proposes to write: the downloads folder and the cleaned name.
    Q_INVOKABLE QString proposedAttachmentPath(int index) const;
    Q_INVOKABLE void saveAttachment(int index, const QString& path);
    Q_INVOKABLE QString saveAllMessage() const;
    Q_INVOKABLE void saveAllAttachments(const QString& folder);
    // Where Open, Save and Save All write their files (a thread pool by default; tests queue the
    // work to run it themselves).
    static void useAttachmentFileWorker(std::function<void(std::function<void()>)> worker);
    // Writes the private copy a drag of attachment `index` hands out, on the attachment file
    // worker; dragReady gives its file URL once written (nothing when it cannot be written). The
    // drag starts with it, so the drop target always finds the whole file.
    Q_INVOKABLE void prepareDrag(int index);

    // Every reader redraws (after a change of the conversation's expanded messages).
    static void reloadAll();

    // What a reader page is published under: its document's id, with the remote content policy and
    // the app's appearance.
    static std::string pageID(const std::string& documentID, bool remote, bool dark);
    // Publishes a document for a reader page under its `pageID`: dark rules on for a page that
    // follows a dark app. Published again, it keeps its URL.
    static QUrl publishPage(const std::string& pageID, const std::string& html, bool followsAppearance, bool remote,
                            bool dark);

    // The avatar ring of a conversation's message in its page: its account's colour while two
    // accounts or more are set up; none otherwise or for a message the store cannot place.
    static std::optional<std::uint32_t> accountRing(const MailStore& mail, const OpenMessage& message, bool dark);

    // The one render cache of the process.
    static ReaderRenderer& renderer();
    // The settings the render cache reads and writes (the senders whose images always load); set
    // before the first reader shows.
    static void useDefaults(std::shared_ptr<DefaultsDomain> defaults);

Q_SIGNALS:
    void storeChanged();
    void changed();
    void linkWarningChanged();
    void printChanged();
    void attachmentStatusChanged();
    void dragReady(int index, const QUrl& url);
    // A mailto: link was followed: the compose window's fields it fills in.
    void composeRequested(const QVariantMap& fields);
    // A message to open in its own window (accountID, mailbox, uid, messageID).
    void messageWindowRequested(const QVariantMap& route);

private:
    void reload();
    // The plain body's texts as shown: the visible text and its quoted history, with a name that
    // stays the same while they do, and what keeps them (the render cache's entry, the parsed
    // message, or a text made for them).
    struct PlainTexts {
        std::string identity;
        std::shared_ptr<const void> owner;
        std::string_view visible;
        std::optional<std::string_view> quoted;
    };
    // `withText` false leaves out a text that would have to be made (only the name is wanted).
    PlainTexts plainTexts(bool withText) const;
    void handleLink(const QUrl& url);
    void open(const std::string& url);
    const OpenMessage* shown() const;
    bool loading() const;
    // Asks the store for the open conversation's summary once its messages are in.
    void summarize();
    std::optional<SenderAuthentication> shownAuth() const;
    std::vector<MessageSummary> summaries() const;
    std::vector<MailAttachment> shownAttachments() const;
    std::string attachmentKey() const;
public:
    // Shows an attachment's outcome (for the file work that comes back to the main thread).
    void reportAttachment(const QString& status);
    // The focused message's invitation once its cards stand, with the message it came in.
    std::optional<std::pair<CalendarInvite, OpenMessage>> shownInvite() const;
    StoreObject* storeObject() const { return store_; }

private:

    // A reader command posted by a key or the command bar (the main window's reader only).
    void handleReaderCommand(std::optional<ReaderCommand> command);

    StoreObject* store_ = nullptr;
    bool dark_ = false;
    bool windowActive_ = false;
    QString themeID_;
    std::size_t commandToken_ = 0;
    QVariantMap route_;
    MessageWindowModel* window_ = nullptr;
    QMetaObject::Connection windowConnection_;
    std::optional<OpenMessage> routed_;
    bool junk_ = false;
    std::optional<std::string> senderAddress() const;
    std::optional<MailAddress> commonSender() const;
    std::optional<MailAddress> screenerSubject() const;
    std::optional<ReaderPrivacyChip> privacyChip() const;
    ReaderCards cards() const;
    std::vector<OpenMessage> messages_;
    bool conversation_ = false;
    QString threadLayout_;
    QUrl pageUrl_;
    PlainBodyModel* plainBody_;
    // The document last published and its URL: a redraw with the same inputs keeps the page.
    std::string publishedID_;
    QUrl publishedURL_;
    bool copied_ = false;
    std::string copiedFor_;
    QUrl printUrl_;
    QString pdfPath_;
    QString printStatus_;
    QString attachmentStatus_;
    // The PDF being written is for the printer, not for the user.
    bool printing_ = false;
    ReaderLinkHandler links_;
    std::optional<ReaderLinkHandler::Warning> warning_;
    QMetaObject::Connection storeConnection_;
    QMetaObject::Connection selectionConnection_;
};

}  // namespace corvane
