/*
 * Backs the QML reader pane by turning the open mail into a page URL, plain body texts and the
 * facts shown around them. A message window, else a route, else the store's selection decides
 * which messages are shown; setters that affect this call reload(), which rebuilds messages_ and
 * the state derived from it, then emits changed(). Getters such as subject() and note() work out
 * their answer from that state when read. All live readers share one renderer, one thread state
 * and one set of defaults, so useDefaults() belongs before the first renderer() call, which reads
 * the stored image senders once. Clicked links pass through handleLink(), and printing is a PDF
 * export that ends in pdfFinished().
 */
#include "Reading/qt/ReaderModel.h"

#include "Reading/qt/AttachmentPreviewModel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtQml>

#include "Kit/qt/StartedPrograms.h"
#include "Accounts/HelperIdentity.h"
#include "Kit/core/CodeGrouping.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Reading/qt/InviteCardModel.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/ReplyDraft.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/AttachmentSafety.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ReaderCommandNotice.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/SecureFileSystem.h"
#include "Reading/core/ConversationOptions.h"
#include "Reading/core/DraftBar.h"
#include "Reading/core/ReaderCards.h"
#include "Reading/core/ReaderPreferences.h"
#include "Reading/core/ReaderPrivacyChip.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderThreadState.h"
#include "Reading/qt/ConversationBubblesModel.h"
#include "Reading/qt/ReaderCommands.h"
#include "Reading/qt/MessageHeaderModel.h"
#include "Reading/qt/MessageWindowModel.h"
#include "Reading/qt/NativeThreadModel.h"
#include "Kit/qt/PlainBodyModel.h"
#include "Reading/qt/QuickReplyBarModel.h"
#include "Reading/qt/ReaderPrinter.h"
#include "Reading/qt/ReaderWebEngine.h"
#include "Reading/qt/UnsubscribeSheetModel.h"
#include "MessageList/AccountPalette.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"
#include "Support/Uuid.h"
#include "Surfaces/MailtoRequest.h"
#include "Trust/PrivacyReport.h"

namespace corvane {

namespace {

// Every living reader, added by the constructor and erased by the destructor, so that shared
// changes can reach them all. The pointers are not owned.
std::vector<ReaderModel*>& liveModels() {
    static std::vector<ReaderModel*> models;
    return models;
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// The IMAP host of a message's account, which the sender checks weigh.
std::function<std::optional<std::string>(const OpenMessage&)> readerAccountHost(const MailStore& mail) {
    // The returned function holds the store by reference, so it must not outlive it. A message
    // whose account isn't found gives no host.
    return [&mail](const OpenMessage& message) -> std::optional<std::string> {
        const auto account = mail.account(message.summary);
        return account ? std::optional(account->imap.host) : std::nullopt;
    };
}

// The engine takes its colour scheme from the desktop once, not from the app's appearance: a page
// that follows the appearance gets its dark rules switched on (and its light-only rules off) here.
std::string inDarkAppearance(std::string html) {
    // The search resumes after the inserted text, so a replacement is never scanned again and the
    // loop ends even if the new text contained the old.
    auto replaceAll = [&html](std::string_view from, std::string_view to) {
        for (auto at = html.find(from); at != std::string::npos; at = html.find(from, at + to.size()))
            html.replace(at, from.size(), to);
    };
    // A minimum width of 0px matches at any width, so the dark rules always apply. The next
    // replacement names a scheme that doesn't exist, so the light rules never match.
    replaceAll("(prefers-color-scheme: dark)", "(min-width: 0px)");
    replaceAll("(prefers-color-scheme: light)", "(prefers-color-scheme: none)");
    return html;
}

// With namesOnly an address gives its name, or the email when it has no name; otherwise its full
// display text is used. An empty list gives an empty string.
QString addressList(const std::vector<MailAddress>& addresses, bool namesOnly) {
    QStringList out;
    for (const auto& address : addresses)
        out << qstr(namesOnly ? address.name.value_or(address.email) : address.displayString());
    return out.join(QStringLiteral(", "));
}

// Handed out by reference so that useDefaults() can replace it. It is null until then, and may be
// set to null, so callers check it before use.
std::shared_ptr<DefaultsDomain>& readerDefaults() {
    static std::shared_ptr<DefaultsDomain> defaults;
    return defaults;
}

}  // namespace

// Redraws at once, in the caller's own turn; the observers that must not redraw in the middle of a
// change queue a call to this instead.
void ReaderModel::reloadAll() {
    for (auto* model : liveModels()) model->reload();
}

// Sets the defaults shared by all readers. The observer queues its work on the application object,
// so the redraw runs after the change has been delivered and reads the values stored by then. With
// null nothing is observed, and the readers fall back to their built-in choices.
void ReaderModel::useDefaults(std::shared_ptr<DefaultsDomain> defaults) {
    // A switch of the conversation layout redraws every reader.
    if (defaults)
        defaults->observeChanges([](std::string_view key) {
            if (key == "readerNativeThreadRows" || key == "bubbleConversation" ||
                key == "readerDarkMailMode" || key == PreferenceAccessors::readerBodyFontKey)
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] { reloadAll(); }, Qt::QueuedConnection);
            // A sender removed in the settings stops loading images in every reader.
            if (key == "readerImageSenders")
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [] {
                        // Looks the defaults up again when the queued call runs, since they may
                        // have been replaced or cleared meanwhile. A missing list counts as an
                        // empty one, which leaves no stored sender.
                        if (auto stored = readerDefaults())
                            renderer().followStoredImageSenders(
                                stored->texts("readerImageSenders").value_or(std::vector<std::string>()));
                    },
                    Qt::QueuedConnection);
        });
    readerDefaults() = std::move(defaults);
}

// Names one variant of a document: "abc" with remote content in dark becomes "abc#remote#dark".
// Since both switches are part of the name, changing either makes reload() publish the page anew.
std::string ReaderModel::pageID(const std::string& documentID, bool remote, bool dark) {
    return documentID + (remote ? "#remote" : "") + (dark ? "#dark" : "");
}

QUrl ReaderModel::publishPage(const std::string& pageID, const std::string& html, bool followsAppearance, bool remote,
                              bool dark) {
    // The engine is made (its scheme registered) before a view is given a page to load.
    ReaderWebEngine::shared();
    // Only a page that follows the appearance is rewritten; one with its own fixed colours is
    // published as it is, even in dark.
    if (dark && followsAppearance) return ReaderWebEngine::publish(inDarkAppearance(html), remote, pageID);
    return ReaderWebEngine::publish(html, remote, pageID);
}

// The colour that tells a message's account apart in a conversation. With fewer than two accounts
// there is nothing to tell apart, so no ring is drawn, nor when the message has no ref in the
// store.
std::optional<std::uint32_t> ReaderModel::accountRing(const MailStore& mail, const OpenMessage& message, bool dark) {
    if (mail.accounts().size() < 2) return std::nullopt;
    const auto ref = mail.ref(message.summary);
    if (!ref) return std::nullopt;
    return AccountPalette::ink(mail.colorIndex(ref->accountID)).color(dark ? InkAppearance::dark : InkAppearance::light);
}

// The one renderer, made on first use and kept until the program ends. Its ports run work on the
// global thread pool and bring results back through the application's event loop.
ReaderRenderer& ReaderModel::renderer() {
    static ReaderRenderer* shared = [] {
        ReaderRenderer::Ports ports;
        ports.background = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
        ports.main = [](std::function<void()> work) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
        };
        ports.now = [] { return corvane::currentDate(); };
        std::vector<std::string> senders;
        // Read just once, when the renderer is made: without defaults at that moment it starts
        // with no allowed senders and gets no port for storing them.
        if (auto defaults = readerDefaults()) {
            senders = defaults->texts("readerImageSenders").value_or(std::vector<std::string>());
            ports.storeImageSenders = [defaults](const std::vector<std::string>& list) {
                defaults->set("readerImageSenders", list);
            };
        }
        auto* made = new ReaderRenderer(std::move(ports), senders);
        // Each reader is the context of its own queued call, so Qt drops the call if that reader
        // is destroyed before it runs.
        made->onChange = [] {
            for (auto* model : liveModels()) QMetaObject::invokeMethod(model, [model] { model->reload(); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { ReaderCommands::rendererChanged(); },
                                      Qt::QueuedConnection);
        };
        // Expanding or collapsing a conversation's messages redraws every reader.
        ReaderThreadState::shared().onChange = [] { reloadAll(); };
        return made;
    }();
    return *shared;
}

// Joins the live readers and starts listening for reader commands. The destructor undoes both,
// because the observer captures this object.
ReaderModel::ReaderModel(QObject* parent) : QObject(parent), plainBody_(new PlainBodyModel(this)) {
    liveModels().push_back(this);
    commandToken_ = ReaderCommandNotice::observe([this](const ReaderCommandNotice::UserInfo& info) {
        handleReaderCommand(ReaderCommandNotice::command(info));
    });
}

ReaderModel::~ReaderModel() {
    ReaderCommandNotice::stopObserving(commandToken_);
    std::erase(liveModels(), this);
}

// Setting the same theme again returns early, as in the other setters here, so a QML binding that
// repeats its value causes no redraw.
void ReaderModel::setThemeID(const QString& id) {
    if (id == themeID_) return;
    themeID_ = id;
    Q_EMIT storeChanged();
    reload();
}

// Needs no reload: the flag only decides whether handleReaderCommand() acts, and changes nothing
// that is drawn.
void ReaderModel::setWindowActive(bool active) {
    if (active == windowActive_) return;
    windowActive_ = active;
    Q_EMIT storeChanged();
}

// Every reader hears each command, so all but one have to ignore it. A reader with a window or a
// route is passed over even while its window is active.
void ReaderModel::handleReaderCommand(std::optional<ReaderCommand> command) {
    // Only the key main window's reader acts; a message window's reader keeps its own message.
    if (!command || !store_ || !windowActive_ || window_ || !route_.isEmpty()) return;
    ReaderThreadState::perform(*command, store_->store(), renderer(), [this](const MessageRoute& route) {
        Q_EMIT messageWindowRequested(MessageRouteMap::of(route));
    });
}

// Has to run before QML that imports Corvane.Reading is loaded, since the types are unknown to the
// engine until they are registered.
void ReaderModel::registerType() {
    qmlRegisterType<ReaderModel>("Corvane.Reading", 1, 0, "ReaderModel");
    UnsubscribeSheetModel::registerType();
    qmlRegisterType<NativeThreadModel>("Corvane.Reading", 1, 0, "NativeThreadModel");
    qmlRegisterType<ConversationBubblesModel>("Corvane.Reading", 1, 0, "ConversationBubblesModel");
    QuickReplyBarModel::registerType();
    InviteCardModel::registerType();
    MessageWindowModel::registerType();
    MessageHeaderModel::registerType();
    AttachmentPreviewModel::registerType();
}

QObject* ReaderModel::store() const { return store_; }

// An object that is not a StoreObject is treated as null and leaves the reader without a store.
// The old connections are cut first, so the former store can no longer trigger redraws here.
void ReaderModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    QObject::disconnect(storeConnection_);
    QObject::disconnect(selectionConnection_);
    store_ = object;
    if (store_) {
        storeConnection_ = connect(store_, &StoreObject::readerChanged, this, &ReaderModel::reload);
        // The Outbox's and the Screener's notes follow the selected mailbox.
        selectionConnection_ = connect(store_, &StoreObject::selectionChanged, this, &ReaderModel::changed);
    }
    Q_EMIT storeChanged();
    reload();
}

void ReaderModel::setRoute(const QVariantMap& route) {
    if (route == route_) return;
    route_ = route;
    // Drops the message kept for the former route; otherwise reload() would go on showing it
    // whenever the store doesn't hold the new one.
    routed_.reset();
    Q_EMIT storeChanged();
    reload();
}

QObject* ReaderModel::messageWindow() const { return window_; }

// While a window model is set it wins over the route and the selection in reload(). Its changed
// signal then drives the redraws, beside the store's own.
void ReaderModel::setMessageWindow(QObject* window) {
    auto* model = qobject_cast<MessageWindowModel*>(window);
    if (model == window_) return;
    QObject::disconnect(windowConnection_);
    window_ = model;
    if (window_)
        windowConnection_ = connect(window_, &MessageWindowModel::changed, this, &ReaderModel::reload);
    Q_EMIT storeChanged();
    reload();
}

// The page has to be made again, since the appearance is part of its id and of the account rings'
// colours.
void ReaderModel::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    Q_EMIT storeChanged();
    reload();
}

// Rebuilds everything shown, in a fixed order: the messages, the Junk state, the document, the
// page URL and last the plain body. The body comes after the URL because plainTexts() and
// bodyLoading() read pageUrl_ and junk_.
void ReaderModel::reload() {
    messages_.clear();
    conversation_ = false;
    threadLayout_.clear();
    junk_ = false;
    if (store_ && window_) {
        // A window that has no message open leaves messages_ empty; it does not fall back to the
        // store's selection.
        if (window_->open()) {
            messages_ = {*window_->open()};
            auto& mail = store_->store();
            renderer().render(messages_, mail.trustedAddresses(), readerAccountHost(mail));
        }
    } else if (store_ && !route_.isEmpty()) {
        // The window's message: taken from the store while the store holds it, kept afterwards.
        auto& mail = store_->store();
        // A UID is unique only within its mailbox, so the mailbox is compared too. A route without
        // an account id matches in any account; with one, a summary lacking an account id does not
        // match.
        auto matches = [this](const OpenMessage& message) {
            const auto& summary = message.summary;
            const auto account = route_.value(QStringLiteral("accountID")).toString();
            return qstr(summary.mailbox) == route_.value(QStringLiteral("mailbox")).toString() &&
                   summary.uid == route_.value(QStringLiteral("uid")).toUInt() &&
                   (account.isEmpty() || (summary.accountID && qstr(summary.accountID->string()) == account));
        };
        // A copy is kept in routed_, so the window goes on showing its message after the selection
        // in the store has moved on.
        if (mail.openMessage() && matches(*mail.openMessage())) routed_ = *mail.openMessage();
        // A thread's copy is taken when nothing is kept yet or the kept copy is still loading, so
        // a loaded message is not exchanged for another copy.
        for (const auto& message : mail.openThread())
            if (matches(message) && (!routed_ || routed_->isLoading)) routed_ = message;
        if (routed_) messages_ = {*routed_};
    } else if (store_) {
        auto& mail = store_->store();
        // A thread of one message is shown as a single message, through the open message, and not
        // as a conversation.
        if (mail.openThread().size() >= 2) {
            messages_ = mail.openThread();
            conversation_ = true;
        } else if (mail.openMessage()) {
            messages_ = {*mail.openMessage()};
        }
        const auto trusted = mail.trustedAddresses();
        if (!messages_.empty()) renderer().prepare(messages_, trusted, readerAccountHost(mail));
        // The rows beside the open one, rendered ahead for the next key press.
        if (const auto ahead = mail.readAheadMessages(); !ahead.empty())
            renderer().render(ahead, trusted, readerAccountHost(mail));
    }
    // Junk is judged for a single message only; in a conversation junk_ stays false.
    if (store_ && messages_.size() == 1) {
        auto& mail = store_->store();
        // The message's own mailbox: a ref without an account id names the selected mailbox, which
        // a window's message may have left; a window knows its message's account from its route.
        const auto& summary = messages_.front().summary;
        const auto ref = mail.ref(summary);
        // The sources are tried in turn: the summary's own account, then the route's, then the
        // ref's. A window on account A thus stays with A even if the ref names the selected
        // account B.
        auto account = summary.accountID;
        if (!account && !route_.isEmpty())
            account = Uuid::parse(route_.value(QStringLiteral("accountID")).toString().toStdString());
        if (!account && ref) account = ref->accountID;
        const auto junk = account ? mail.specialMailbox(SpecialUse::junk, *account) : std::nullopt;
        junk_ = junk && junk->path == summary.mailbox;
    }
    // "Copied" belongs to the message whose code was copied.
    if (const auto* focused = shown(); !focused || focused->id() != copiedFor_) copied_ = false;
    // The link guard belongs to the messages now shown, so it is renewed at every redraw, before a
    // click can reach handleLink().
    auto& cache = renderer();
    links_.linkGuard = cache.mismatchedLinks(messages_);
    std::shared_ptr<const ReaderRenderer::Document> document;
    const bool remote = cache.pageAllowsRemote(messages_);
    // A conversation shows once all its bodies are in: a page per arriving body would reload the
    // view faster than it can paint.
    const bool anyLoading = loading();
    // Nothing is done here on purpose: with no document the page URL becomes empty. Junk then
    // shows its plain text, and threadLayout_ stays empty for a conversation that is still
    // loading.
    if (junk_ || (conversation_ && anyLoading)) {
    } else if (conversation_) {
        auto& thread = ReaderThreadState::shared();
        auto& mail = store_->store();
        std::vector<MessageSummary> summaries;
        for (const auto& message : messages_) summaries.push_back(message.summary);
        // Must come before thread.expanded() is read below, so that the expansion belongs to this
        // conversation, which is named by its first message's id.
        thread.update(messages_.front().id(), summaries, mail.selectedMessageID());
        // Chat bubbles win over native rows, native rows over the one page.
        const auto defaults = readerDefaults();
        // Only "document" builds a page here. With "bubbles" or "rows" document stays null and the
        // page URL empty, as other models draw the messages.
        threadLayout_ = mail.bubbleConversation() ? QStringLiteral("bubbles")
                        : defaults && defaults->boolean("readerNativeThreadRows").value_or(false) ? QStringLiteral("rows")
                                                                                                    : QStringLiteral("document");
        if (threadLayout_ == QLatin1String("document"))
            document = cache.threadDocument(
                messages_, std::nullopt, ReaderPreferences::darkMailMode(readerDefaults().get()), remote,
                thread.expanded(),
                [&mail, dark = dark_](const OpenMessage& message) { return accountRing(mail, message, dark); },
                ReaderPreferences::bodyFont(readerDefaults().get()));
    } else if (!messages_.empty() && !messages_.front().error) {
        // Null until the message has a document to show; pageUrl_ is then empty. A message with an
        // error gets no page, and its error becomes the plain text.
        document = cache.document(messages_.front(), ReaderPreferences::darkMailMode(readerDefaults().get()),
                                  remote, ReaderPreferences::bodyFont(readerDefaults().get()));
    }
    // The same document keeps its URL: a redraw with unchanged inputs never reloads the page.
    if (!document) {
        // publishedID_ and publishedURL_ are kept, so when the same document returns after a gap
        // it gets its former URL again without being published a second time.
        pageUrl_ = QUrl();
    } else if (const auto id = pageID(document->id, remote, dark_); id != publishedID_ || publishedURL_.isEmpty()) {
        pageUrl_ = publishPage(id, document->html, document->followsAppearance, remote, dark_);
        publishedID_ = id;
        publishedURL_ = pageUrl_;
    } else {
        pageUrl_ = publishedURL_;
    }
    // The plain body's view is given its texts only when they are new, and reads them where they
    // lie: a body of megabytes is neither copied nor cut up again at every redraw.
    if (plainTexts(false).identity != plainBody_->identity()) {
        auto texts = plainTexts(true);
        // Moving the owner is fine beside the two views: only the shared pointer moves, while the
        // characters they point to stay where they are.
        plainBody_->show(std::move(texts.identity), std::move(texts.owner), texts.visible, texts.quoted);
    }
    plainBody_->setQuotesShown(quotesShown());
    Q_EMIT changed();
    // Queued, so that the summary starts after this redraw has returned and changed() has been
    // delivered to its direct listeners.
    if (conversation_ && !anyLoading) QMetaObject::invokeMethod(this, &ReaderModel::summarize, Qt::QueuedConnection);
}

// Taken from the last message of a conversation, as are the sender, the date and the initials; for
// a single message it is that message.
QString ReaderModel::subject() const {
    if (messages_.empty()) return {};
    return MessageListModel::subjectText(messages_.back().summary.subject);
}

QString ReaderModel::sender() const {
    if (messages_.empty()) return {};
    const auto& message = messages_.back();
    // The summary's addresses stand in until the message is parsed; from then on the parsed
    // header's are used.
    return addressList(message.parsed ? message.parsed->from : message.summary.from.addresses(), false);
}

// A conversation gives its count, such as "3 messages", in place of addresses. A single message
// without recipients gives an empty text, not a bare "To: ".
QString ReaderModel::recipients() const {
    if (messages_.empty()) return {};
    if (conversation_) return QStringLiteral("%1 messages").arg(messages_.size());
    const auto& message = messages_.front();
    const std::vector<MailAddress> to = message.parsed ? message.parsed->to : message.summary.to.addresses();
    return to.empty() ? QString() : QStringLiteral("To: ") + addressList(to, true);
}

QString ReaderModel::date() const {
    if (messages_.empty()) return {};
    return qstr(ReaderRenderer::dateText(messages_.back().summary.date, corvane::currentDate()));
}

QString ReaderModel::initials() const {
    if (messages_.empty()) return {};
    const auto& from = messages_.back().summary.from;
    return from.empty() ? QString()
                        : qstr(MessageHTML::Entry::initialsFor(from.front().name.value_or(from.front().email)));
}

// Chooses the plain text for the present state: first the short texts, then the render's text,
// then the parsed message's. The views point into owner's storage and hold only while it lives.
// Without withText a text that would have to be built is left out, but the identity must be the
// same either way, as reload() compares the two.
ReaderModel::PlainTexts ReaderModel::plainTexts(bool withText) const {
    // A short text stands for itself; a message's text is named by its message and its source.
    const auto made = [](std::string identity, std::string text) {
        // The string is put on the heap before the view is taken, so the view stays valid while
        // the result is moved around.
        auto owned = std::make_shared<const std::string>(std::move(text));
        return PlainTexts{std::move(identity), owned, *owned, {}};
    };
    const auto say = [&made](std::string_view text) { return made("text\x1F" + std::string(text), std::string(text)); };
    if (messages_.empty()) return say("");
    if (conversation_)
        return say(std::any_of(messages_.begin(), messages_.end(), [](const OpenMessage& m) { return m.isLoading; })
                       ? "Loading…"
                       : "");
    const auto& message = messages_.front();
    if (message.error) return say(*message.error);
    // The body view stays empty while loading. With no page up, getting past this check also means
    // that the message is parsed, which the code below relies on.
    if (bodyLoading()) return say("");
    auto entry = renderer().sharedEntry(message);
    // Formatted mail is shown by the page, so its plain text is left empty. Junk is the exception:
    // it has no page and shows the render's text.
    if (entry && entry->render.isHTML && !junk_) return say("");
    const auto key = ReaderRenderer::key(message);
    if (!entry) {
        // The parsed message's text as it lies, when it is its text body (as plainText() says).
        const auto& parsed = message.parsed;
        if (parsed->textBody && !text::trimWhitespaceAndNewlines(*parsed->textBody).empty())
            return PlainTexts{key + "\x1Fparsed", parsed, *parsed->textBody, {}};
        // Only the name is wanted here, so the work of plainText() is saved; a caller that finds
        // the name new asks again with the text.
        if (!withText) return PlainTexts{key + "\x1Fparsed", nullptr, {}, {}};
        return made(key + "\x1Fparsed", parsed->plainText());
    }
    const auto& render = entry->render;
    // When the render split off quoted history, only the part above it is the visible text;
    // otherwise the whole text is.
    const auto& visible = render.quotedPlainText ? render.visiblePlainText : render.plainText;
    // An empty text keeps one line of height.
    PlainTexts out{key + "\x1Frender", entry, visible.empty() ? std::string_view(" ") : std::string_view(visible), {}};
    // The quoted history folds only under a single message's own text.
    if (pageUrl_.isEmpty() && render.quotedPlainText) out.quoted = *render.quotedPlainText;
    return out;
}

QString ReaderModel::bodyText() const {
    const auto texts = plainTexts(true);
    return QString::fromUtf8(texts.visible.data(), qsizetype(texts.visible.size()));
}

QObject* ReaderModel::plainBody() const { return plainBody_; }

// True for a single message with neither page nor error while its body is on its way. A message
// without an HTML body stops loading as soon as it is parsed, while formatted mail waits for its
// render as well.
bool ReaderModel::bodyLoading() const {
    if (messages_.size() != 1 || conversation_ || !pageUrl_.isEmpty()) return false;
    const auto& message = messages_.front();
    if (message.error) return false;
    if (message.isLoading || !message.parsed) return true;
    // Formatted mail is shown only as its render; Junk shows the text it has at once.
    return !junk_ && message.parsed->htmlBody && renderer().entry(message) == nullptr;
}

QString ReaderModel::quotedText() const {
    const auto quoted = plainTexts(false).quoted;
    return quoted ? QString::fromUtf8(quoted->data(), qsizetype(quoted->size())) : QString();
}

// The renderer holds this state, not the reader, so two readers on the same message agree on it.
bool ReaderModel::quotesShown() const {
    return messages_.size() == 1 && renderer().quotesShown(messages_.front());
}

void ReaderModel::toggleQuotes() {
    if (messages_.size() == 1) renderer().toggleQuotes({messages_.front()});
}

// A conversation has no draft bar. Being in a window is passed on because the selected mailbox
// says little about a window's message.
bool ReaderModel::showsDraftBar() const {
    if (!store_ || conversation_ || messages_.size() != 1) return false;
    const bool inWindow = window_ || !route_.isEmpty();
    return DraftBar::shows(messages_.front(), inWindow, store_->store().selectedMailboxInfo());
}

// The check also guarantees that there is a store, which the next line uses without asking again.
void ReaderModel::editDraft() {
    if (!showsDraftBar()) return;
    if (const auto draft = store_->store().draftForEditing()) ComposeDraftOpener::open(*draft);
}

bool ReaderModel::bubbleConversation() const { return store_ && store_->store().bubbleConversation(); }

void ReaderModel::setBubbleConversation(bool on) {
    if (!store_ || on == bubbleConversation()) return;
    store_->store().setBubbleConversation(on);
    reloadAll();
}

// Quotes count as shown as soon as one message shows them. The menu is empty for a single message.
QVariantList ReaderModel::conversationMenu() const {
    if (!conversation_) return {};
    auto& cache = renderer();
    const bool shown = std::any_of(messages_.begin(), messages_.end(), [&cache](const OpenMessage& message) {
        return cache.quotesShown(message);
    });
    QVariantList items;
    for (const auto& item : ConversationOptions::menu(cache.hasQuotedText(messages_), shown))
        items << QVariantMap{{"id", qstr(item.id)}, {"title", qstr(item.title)}};
    return items;
}

// An unknown id does nothing. "openInWindow" passes the check but leaves command empty, and
// perform() is called with no command for it.
void ReaderModel::conversationCommand(const QString& id) {
    if (!store_ || !conversation_) return;
    // The same commands as the menu bar's and the keys', on the same shared thread state.
    std::optional<ReaderCommand> command;
    if (id == QLatin1String("expandAll")) command = ReaderCommand::expandAll;
    else if (id == QLatin1String("collapseAll")) command = ReaderCommand::collapseAll;
    else if (id == QLatin1String("toggleQuotes")) command = ReaderCommand::toggleQuoted;
    else if (id != QLatin1String("openInWindow")) return;
    ReaderThreadState::perform(command, store_->store(), renderer(), [this](const MessageRoute& route) {
        Q_EMIT messageWindowRequested(MessageRouteMap::of(route));
    });
}

// The note for the selected mailbox, or an empty map. A reader with a route has none. The Outbox
// note shows whatever is open, the Screener note only while no message is.
QVariantMap ReaderModel::note() const {
    if (!store_ || !route_.isEmpty()) return {};
    const auto& selected = store_->store().selectedMailbox();
    if (selected == MailboxRef::outbox()) {
        // Who sends them follows the background helper setting, as the Outbox page says.
        const auto& defaults = store_->store().environment().defaults;
        // Missing defaults and an unset switch both count as the helper being off.
        const bool helper = defaults && defaults->boolean(HelperIdentity::enabledKey).value_or(false);
        const std::string text =
            helper ? "Messages wait here during the Undo Send window, and until their scheduled time. Corvane's "
                     "helper sends them on time, even while the app is closed."
                   : LinuxWording::localized("Messages wait here during the Undo Send window, and until their "
                                             "scheduled time. Corvane sends them itself while this Mac is awake "
                                             "and Corvane is running.");
        return {{"symbol", "paperplane"}, {"title", "Your outbox"}, {"text", qstr(text)}};
    }
    if (selected == MailboxRef::screener() && messages_.empty())
        return {{"symbol", "person.crop.circle.badge.questionmark"},
                {"title", "Who gets in is up to you"},
                {"text",
                 "Choose a message to preview it, then Allow, Block or send the sender to Promotions. "
                 "Blocking only hides their mail on this computer."}};
    return {};
}

QString ReaderModel::loadError() const {
    if (messages_.size() != 1 || conversation_) return {};
    const auto& error = messages_.front().error;
    return error ? qstr(*error) : QString();
}

// A window reloads its own message. Otherwise the selection is cleared and set again; its id is
// copied first, because clearing it would lose what to select.
void ReaderModel::tryAgain() {
    if (window_) return window_->reload();
    if (!store_) return;
    auto& mail = store_->store();
    const auto selected = mail.selectedMessageID();
    if (!selected) return;
    mail.setSelectedMessageID(std::nullopt);
    mail.setSelectedMessageID(selected);
}

QString ReaderModel::focusRestScript() { return ReaderWebEngine::focusRestScript(); }
QString ReaderModel::focusBackScript() { return ReaderWebEngine::focusBackScript(); }

QObject* ReaderModel::profile() const {
    // The engine starts with the first page to show, not before; once it runs the profile stays,
    // as the reader's web view is kept for the next page.
    // Native rows ask for it only when a message of theirs shows formatted.
    return ReaderWebEngine::started() || showsPage() || !printUrl_.isEmpty() || threadLayout_ == QLatin1String("rows")
               ? ReaderWebEngine::shared().profile()
               : nullptr;
}

// Junk shows no page and so loads no images, which leaves the bar nothing to offer.
bool ReaderModel::showsImagesBar() const { return !junk_ && renderer().hasBlockedRemoteContent(messages_); }

QString ReaderModel::code() const {
    const auto code = cards().code;
    return code ? qstr(*code) : QString();
}

QString ReaderModel::groupedCode() const {
    const auto code = cards().code;
    return code ? qstr(CodeGrouping::groupedCode(*code)) : QString();
}

void ReaderModel::loadImages() { renderer().loadImages(messages_); }

std::optional<MailAddress> ReaderModel::commonSender() const {
    // The one sender of the message, or of every message of the conversation (letter case aside):
    // only then can the bar offer to always load from them.
    std::optional<MailAddress> common;
    for (const auto& message : messages_) {
        const auto sender = ReaderRenderer::firstSender(message);
        // A message without a sender is skipped and does not rule out a common one. If no message
        // has a sender the result is empty.
        if (!sender) continue;
        // The first sender found is the one returned, with its own name and spelling; later ones
        // are only compared with it by lowercased email.
        if (!common) common = sender;
        else if (text::lowercased(sender->email) != text::lowercased(common->email)) return std::nullopt;
    }
    return common;
}

std::optional<std::string> ReaderModel::senderAddress() const {
    const auto sender = commonSender();
    return sender ? std::optional(sender->email) : std::nullopt;
}

QString ReaderModel::alwaysLoadTitle() const {
    const auto sender = commonSender();
    if (!sender) return {};
    return QStringLiteral("Always Load from ") + qstr(sender->name.value_or(sender->email));
}

// The sender is allowed before the images are loaded. Without a common sender nothing is
// remembered, and this does the same as loadImages().
void ReaderModel::alwaysLoadImages() {
    if (const auto address = senderAddress()) renderer().allowImages(true, *address);
    loadImages();
}

// Only a single message with a privacy report has a chip, and Junk has none. The title, tone and
// lines below all start here, so they are empty together when it is absent, as is the tone.
std::optional<ReaderPrivacyChip> ReaderModel::privacyChip() const {
    if (messages_.size() != 1 || !messages_.front().privacy || junk_) return std::nullopt;
    return ReaderPrivacyChip::make(*messages_.front().privacy);
}

QString ReaderModel::privacyTitle() const {
    const auto chip = privacyChip();
    return chip ? qstr(chip->title) : QString();
}

QString ReaderModel::privacyTone() const {
    const auto chip = privacyChip();
    if (!chip) return {};
    switch (chip->tone) {
    case ReaderPrivacyChip::Tone::alert: return QStringLiteral("alert");
    case ReaderPrivacyChip::Tone::soft: return QStringLiteral("soft");
    default: return QStringLiteral("success");
    }
}

QStringList ReaderModel::privacyLines() const {
    QStringList out;
    if (const auto chip = privacyChip())
        for (const auto& line : chip->lines) out << qstr(line);
    return out;
}

// Does nothing without a code, a shown message or a store. The message's id is kept beside the
// flag, so reload() can drop "Copied" as soon as another message is shown.
void ReaderModel::copyCode() {
    const auto text = code();
    const OpenMessage* message = shown();
    if (text.isEmpty() || !message || !store_) return;
    // Through the store, as from the list: the message is marked read, "Code copied" shows, and
    // the clipboard is cleared after the delay (and at quit) while it still holds the code.
    store_->store().copyCode(text.toStdString(), message->summary);
    copiedFor_ = message->id();
    copied_ = true;
    Q_EMIT changed();
}

void ReaderModel::decideNavigation(QObject* object) {
    // The engine's request, read through its properties and slots: the engine lives in its own
    // module. Its navigation type 0 is a clicked link.
    if (!object || !object->inherits("QWebEngineNavigationRequest")) return;
    const auto url = object->property("url").toUrl();
    // Called directly, not queued, so the request has its answer before this method returns to the
    // engine.
    const auto answer = [object](const char* slot) {
        QMetaObject::invokeMethod(object, slot, Qt::DirectConnection);
    };
    // Anything but a click is accepted only when all three hold: the reader's scheme, the main
    // frame, and a page that the engine allows.
    if (object->property("navigationType").toInt() != 0) {
        // Only the reader's own documents load, and an in-page anchor of one stays put.
        if (url.scheme() == QLatin1String(ReaderWebEngine::scheme) &&
            object->property("isMainFrame").toBool() &&
            ReaderWebEngine::allows(url, url, ReaderWebEngine::Request::page))
            return answer("accept");
        return answer("reject");
    }
    // A clicked link is refused even when it will be opened, so it can't replace the message in
    // the view. One in the reader's own scheme ends here; the others go to handleLink().
    answer("reject");
    if (url.scheme() == QLatin1String(ReaderWebEngine::scheme)) return;
    handleLink(url);
}

void ReaderModel::decideNewWindow(QObject* object) {
    // Not opening the request leaves no window; its link is handled like a click.
    if (object && object->inherits("QWebEngineNewWindowRequest"))
        handleLink(object->property("requestedUrl").toUrl());
}

// The guard answers with a warning, a URL to open, or neither, in which case nothing happens. A
// warning is kept in warning_ until openAnyway() or cancelLink() settles it, and nothing is opened
// meanwhile.
void ReaderModel::handleLink(const QUrl& url) {
    const auto decision = links_.click(url.toString(QUrl::FullyEncoded).toStdString(), corvane::currentDate());
    if (decision.warning) {
        warning_ = decision.warning;
        Q_EMIT linkWarningChanged();
        return;
    }
    if (decision.open) open(*decision.open);
}

void ReaderModel::open(const std::string& url) {
    // A mail address in a message is written to here, in a compose window of this app.
    if (const auto mailto = MailtoRequest::fromString(url))
        return Q_EMIT composeRequested(ReplyDraft::linkFields(*mailto));
    StartedPrograms::openUrl(QUrl(qstr(url)));
}

void ReaderModel::openAnyway() {
    if (!warning_) return;
    // The guard is asked while the warning still exists, and the warning is cleared before the
    // link opens. It may return nothing, and then nothing opens.
    const auto opened = links_.confirm(*warning_);
    warning_.reset();
    Q_EMIT linkWarningChanged();
    if (opened) open(*opened);
}

void ReaderModel::cancelLink() {
    warning_.reset();
    Q_EMIT linkWarningChanged();
}

QString ReaderModel::linkWarningTitle() const { return warning_ ? qstr(warning_->title) : QString(); }
QString ReaderModel::linkWarningText() const { return warning_ ? qstr(warning_->text) : QString(); }

// Suggests a file in the documents folder, or in the home folder if there is none. The parsed
// subject comes first, then the summary's, then "Message". The ending is added before the name is
// sanitized, so "Trip" goes in as "Trip.pdf".
QString ReaderModel::proposedPdfPath() const {
    if (messages_.empty()) return {};
    const auto& first = messages_.front();
    const auto title = first.parsed && !first.parsed->subject.empty() ? first.parsed->subject : first.summary.subject.str();
    auto folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(qstr(AttachmentSafety::sanitizedFilename((title.empty() ? "Message" : title) + ".pdf")));
}

// Only starts the export: a separate print document is published and printUrl_ set for a view to
// load. The outcome arrives later in pdfFinished(). An empty path or no message starts nothing.
void ReaderModel::exportPdf(const QString& path) {
    if (messages_.empty() || path.isEmpty()) return;
    const bool remote = renderer().pageAllowsRemote(messages_);
    ReaderWebEngine::shared();
    printUrl_ = ReaderWebEngine::publish(renderer().printDocument(messages_, remote), remote);
    pdfPath_ = path;
    printStatus_ = QStringLiteral("Exporting…");
    Q_EMIT changed();
    Q_EMIT printChanged();
}

// Prints by exporting to a temporary PDF first. A set printUrl_ means that an export or a print is
// still running, and a second one is refused until pdfFinished() clears it.
void ReaderModel::print() {
    if (messages_.empty() || !printUrl_.isEmpty()) return;
    const auto folder = SecureFileSystem::temporaryDirectory();
    if (!folder) {
        printStatus_ = QStringLiteral("Couldn't print: %1").arg(qstr(folder.error().message()));
        Q_EMIT printChanged();
        return;
    }
    // Set before the export starts, as this flag is how pdfFinished() tells a print from a saved
    // file. The random name keeps prints from sharing a file.
    printing_ = true;
    exportPdf(qstr((*folder / ("print-" + Uuid::random().string() + ".pdf")).string()));
    // Replaces the "Exporting…" that exportPdf() has just set, so this has to follow that call.
    printStatus_ = QStringLiteral("Preparing to print…");
    Q_EMIT printChanged();
}

// Ends an export or a print. The URL is cleared first, so that the next print is possible whatever
// the outcome.
void ReaderModel::pdfFinished(const QString& path, bool success) {
    printUrl_ = QUrl();
    pdfPath_.clear();
    // Reads and resets the flag in one step, so a later plain export is not taken for a print.
    if (std::exchange(printing_, false)) {
        printStatus_ = success ? ReaderPrinter::print(path) : QStringLiteral("Couldn't print.");
        // The temporary file is removed after the printer call has returned, and also when the
        // export failed. A file the user chose takes the path below and stays.
        QFile::remove(path);
        Q_EMIT printChanged();
        return;
    }
    // Only the file name is shown, not its folder: a path ending in "Letters/Trip.pdf" gives Saved
    // “Trip.pdf”.
    printStatus_ = success ? QStringLiteral("Saved “%1”").arg(QFileInfo(path).fileName())
                           : QStringLiteral("Couldn't save “%1”.").arg(QFileInfo(path).fileName());
    Q_EMIT printChanged();
}

}  // namespace corvane
