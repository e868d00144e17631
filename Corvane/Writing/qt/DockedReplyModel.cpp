/*
 * Runs the reply box docked under an open conversation, joining a DockedReply (draft, quote,
 * sending), a rich text editor, a From picker and a template sheet. The store's signals lead to
 * followConversation(), which tells a new conversation from a late body or a new selection; on a
 * change leave() puts the written reply into the shared QuickReplyCenter under the conversation's
 * key, and arrive() brings one back or startReply() makes one. Edits flow from the editor into the
 * reply and restart one autosave timer. Code that needs the current text flushes the editor first,
 * because the reply knows only what the editor last reported. Quotes of large messages and
 * attached files are read on other threads and handed over on the main thread, where the box is
 * checked to still exist.
 */
#include "Writing/qt/DockedReplyModel.h"

#include "Writing/core/ComposeFromGroup.h"

#include <thread>

#include <QCoreApplication>
#include <QDateTime>
#include <QThreadPool>
#include <QLocale>
#include <QtQml>

#include "Compose/AccountIdentities.h"
#include "Compose/TemplateEngine.h"
#include "Kit/core/LargeBody.h"
#include "Kit/core/QuickReplyCenter.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/MailErrorText.h"
#include "Support/Clock.h"
#include "Support/Text.h"
#include "Writing/core/ComposeAttachmentReader.h"
#include "Writing/core/DockedReply.h"
#include "Writing/core/DraftJournalStore.h"
#include "Writing/core/TemplateValues.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/TemplateFillModel.h"

namespace corvane {

namespace {

// Null for a null object as well as for one that is not a StoreObject; callers take null to mean
// there is no store to work with.
MailStore* mailStoreOf(QObject* object) {
    auto* store = qobject_cast<StoreObject*>(object);
    return store ? &store->store() : nullptr;
}

// Builds the text of a recipient field: two addresses give "a, b", and an empty list gives an
// empty string.
std::string joined(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const MailAddress& a : addresses) {
        if (!out.empty()) out += ", ";
        out += a.displayString();
    }
    return out;
}

// The message without its text: what a reply's addressing reads.
OpenMessage withoutBodies(const OpenMessage& open) {
    // The copy shares the parsed message only until `out.parsed` is replaced below, so the store's
    // own message is never changed. The caller must have checked that `open.parsed` is set, since
    // it is dereferenced here.
    OpenMessage out = open;
    const ParsedMessage& parsed = *open.parsed;
    auto bare = std::make_shared<ParsedMessage>();
    bare->headers = parsed.headers;
    bare->subject = parsed.subject;
    bare->from = parsed.from;
    bare->to = parsed.to;
    bare->cc = parsed.cc;
    bare->replyTo = parsed.replyTo;
    bare->date = parsed.date;
    bare->messageID = parsed.messageID;
    bare->inReplyTo = parsed.inReplyTo;
    bare->references = parsed.references;
    out.parsed = std::move(bare);
    return out;
}

// The reply to the sender of the open message, in its thread.
ComposeDraft replyTo(const OpenMessage& open) {
    const MessageSummary& m = open.summary;
    ComposeDraft draft;
    draft.id = Uuid::random();
    draft.accountID = m.accountID;
    draft.to = joined(m.from.addresses());
    // Keeps a reply to a reply from stacking prefixes: "Re: Lunch" stays as it is, "Lunch" becomes
    // "Re: Lunch". Only these three spellings count, so "AW: Lunch" becomes "Re: AW: Lunch".
    const bool prefixed = m.subject.size() >= 3 && (m.subject.starts_with("Re:") || m.subject.starts_with("RE:") ||
                                                    m.subject.starts_with("re:"));
    draft.subject = prefixed ? m.subject.str() : "Re: " + m.subject;
    draft.inReplyTo = m.messageID;
    // The thread's chain is the answered message's own references followed by its Message-ID:
    // references [a, b] and the ID c give [a, b, c]. Without an ID the chain stays [a, b].
    draft.references = m.references ? m.references->vector() : std::vector<std::string>{};
    if (m.messageID) draft.references.push_back(*m.messageID);
    draft.replyMailbox = m.mailbox;
    draft.replyUID = m.uid;
    draft.format = ComposeFormat::rich;
    return draft;
}

// The message the reply answers: the selected message of the open conversation once its body
// is read, else the open message.
const OpenMessage* dockedReplyTarget(const MailStore& store) {
    // The selected message counts only when its body is parsed. The fallback has no such check, so
    // callers test `parsed` themselves. The pointer is borrowed from the store: use it before
    // anything changes the open conversation.
    if (const auto& selected = store.selectedMessageID())
        for (const OpenMessage& message : store.openThread())
            if (message.id() == *selected && message.parsed) return &message;
    return store.openMessage() ? &*store.openMessage() : nullptr;
}

// One set of hooks for all boxes, made on first use. A hook may be unset, so test it before
// calling it.
DockedReplyModel::Hooks& dockedReplyHooks() {
    static DockedReplyModel::Hooks hooks;
    return hooks;
}

}  // namespace

// Replaces the whole set, so a hook left out of the new one is unset from then on.
void DockedReplyModel::setHooks(Hooks hooks) { dockedReplyHooks() = std::move(hooks); }

DockedReplyModel::DockedReplyModel(QObject* parent)
    : QObject(parent),
      editor_(std::make_unique<ComposeEditorController>()),
      fill_(std::make_unique<TemplateFillModel>()) {
    // The token names this box in every later call to the center, for visibility as well as for
    // unobserve().
    centerToken_ = QuickReplyCenter::shared().observe(
        [this](QuickReplyCenter::Event event) { handleCenter(static_cast<int>(event)); });
    // The From control follows the reply's sender, whichever way it changed (a pick, another
    // conversation's reply, a restore).
    connect(this, &DockedReplyModel::changed, this, [this] {
        // The picker exists only with a store and the sender only with a draft, while changed() is
        // emitted without either too.
        if (from_ && reply_ && reply_->draft())
            from_->setSender(reply_->draft()->accountID, reply_->draft()->identityEmail);
    });
    // One-shot, and each start() begins the wait again: a run of edits is saved once, `autosaveMs`
    // after the last of them.
    autosave_.setSingleShot(true);
    autosave_.setInterval(autosaveMs);
    connect(&autosave_, &QTimer::timeout, this, [this] {
        if (reply_) reply_->autosave();
        Q_EMIT changed();
    });
    // The reply gets its own copy of the body here. The destructor depends on that copy, because
    // it can no longer ask the editor.
    editor_->onChange = [this](const ComposeEditorController::Snapshot& body) {
        if (!reply_) return;
        reply_->bodyChanged({body.plain, body.rich, body.images});
        autosave_.start();
        Q_EMIT changed();
    };
    editor_->onFiles = [this](const std::vector<QUrl>& urls) { addFiles(QList<QUrl>(urls.begin(), urls.end())); };
    editor_->onError = [this](const std::string& text) {
        error_ = QString::fromStdString(text);
        Q_EMIT changed();
    };
    editor_->onCommandReturn = [this](bool shift) { return commandReturn(shift); };
    connect(editor_.get(), &ComposeEditorController::hasFocusChanged, this, &DockedReplyModel::changed);
    // The sheet inserts over the typed trigger; cancelled, it leaves the trigger as typed.
    fill_->onInsert = [this](const MailTemplate& picked, const TemplateFillModel::Values& values) {
        // Taking the range out as it is read makes it good for one insertion. Without a range
        // there is no trigger to replace, and nothing is inserted.
        const auto range = std::exchange(pendingTemplateRange_, std::nullopt);
        if (range)
            editor_->insertTemplate(TemplateEngine::render(picked.body, values), range->first, range->second);
    };
    // A sheet that closed without inserting must not leave its range behind, or a later template
    // would go over text that has nothing to do with it.
    connect(fill_.get(), &TemplateFillModel::changed, this, [this] {
        if (!fill_->shown()) pendingTemplateRange_.reset();
    });
}

DockedReplyModel::~DockedReplyModel() {
    // Unobserving comes first, so that the center's events can't reach a box that is being torn
    // down. The reply is then kept only while there is a store, since its ports call the store
    // through a bare pointer.
    QuickReplyCenter::shared().unobserve(centerToken_);
    // A box that goes away keeps its unsent reply for the conversation's next visit. Its text
    // area may be gone already: the reply keeps the body the editor last reported.
    if (mailStoreOf(store_)) leave(false);
    QuickReplyCenter::shared().clearVisible(centerToken_);
}

// Has to run before any QML that imports Corvane.Writing 1.0 is loaded.
void DockedReplyModel::registerType() {
    qmlRegisterType<DockedReplyModel>("Corvane.Writing", 1, 0, "DockedReplyModel");
}

QObject* DockedReplyModel::editorObject() const { return editor_.get(); }
QObject* DockedReplyModel::templateFillObject() const { return fill_.get(); }

void DockedReplyModel::setStore(QObject* store) {
    if (store == store_) return;
    // Without this the earlier store would go on calling followConversation() in a box that now
    // reads another store.
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    MailStore* mail = mailStoreOf(store);
    if (mail) {
        // The ports, the picker and the editor's template callbacks hold the MailStore as a bare
        // pointer. That is why the reply and the picker are built anew for each store rather than
        // carried over.
        DockedReply::Ports ports;
        // The cast gives null when the environment's journal is of another type, so the reply may
        // run with a null journal port.
        ports.journal = std::dynamic_pointer_cast<DraftJournalStore>(mail->environment().draftJournal);
        ports.saveOnServer = [mail](const ComposeDraft& draft, std::vector<OutgoingAttachment> files,
                                    std::function<void(bool)> done) {
            // An error and a plain false both reach the reply as false; the error's text is not
            // passed on.
            mail->saveDraftOnServer(draft, std::move(files), [done](std::expected<bool, std::string> saved) {
                done(saved.value_or(false));
            });
        };
        // The store runs a removal after any save of the same Message-ID still running.
        ports.removeFromServer = [mail](const ComposeDraft& draft) { mail->deleteDraftFromServer(draft); };
        ports.enqueueSend = [mail](const ComposeDraft& draft, std::vector<OutgoingAttachment> files,
                                   bool archive) -> std::expected<void, std::string> {
            // The sender is remembered as recent only once the message is queued, so a refused
            // send leaves that list alone. The error is turned into readable text here, which
            // send() later shows.
            auto queued = mail->enqueueSend(draft, std::move(files), std::nullopt, std::nullopt, archive);
            if (!queued) return std::unexpected(MailErrorText::message(queued.error()));
            ComposeFromGroup::recordRecentSender(*mail, draft.accountID, draft.identityEmail);
            return {};
        };
        ports.announce = [this](const std::string& text) {
            announcement_ = QString::fromStdString(text);
            Q_EMIT announced();
        };
        reply_ = std::make_unique<DockedReply>(std::move(ports));
        // A pick goes into the reply first. The changed() that follows then sets the picker from
        // the reply, so the two can't drift apart.
        from_ = std::make_unique<ComposeFromPickerModel>(*mail, [this](Uuid account, std::optional<std::string> email) {
            if (!reply_) return;
            reply_->selectSender(account, std::move(email));
            autosave_.start();
            Q_EMIT changed();
        });
        editor_->templateSource = [mail] { return mail->books().templates; };
        editor_->onTemplatePick = [this, mail](const MailTemplate& picked, int location, int length) {
            TemplateFillModel::Values values;
            if (reply_ && reply_->draft()) {
                const ComposeDraft& draft = *reply_->draft();
                // With an account on the draft, its match is taken. Without one, `!account` holds
                // only on the first pass, so the first account supplies the values. It stays empty
                // when nothing matches.
                std::optional<MailAccount> account;
                for (const MailAccount& a : mail->accounts())
                    if (draft.accountID ? a.id == *draft.accountID : !account) account = a;
                values = TemplateValues::automatic(draft, account, mail->environment().clock->now());
            }
            // With no blank left to ask for, the template replaces the typed trigger at once.
            // Otherwise the trigger's range waits in `pendingTemplateRange_` for the sheet's
            // onInsert.
            if (TemplateValues::unfilledBlanks(picked, values).empty()) {
                editor_->insertTemplate(TemplateEngine::render(picked.body, values), location, length);
                return;
            }
            pendingTemplateRange_ = std::pair(location, length);
            fill_->open(picked, values);
        };
        // These connections go by name and are checked only at run time: renaming either signal or
        // the slot still compiles, but the box stops following the store.
        connect(store, SIGNAL(readerChanged()), this, SLOT(followConversation()));
        connect(store, SIGNAL(selectionChanged()), this, SLOT(followConversation()));
    } else {
        reply_.reset();
        from_.reset();
    }
    // An empty key makes followConversation() treat whatever is open as newly arrived, and gives
    // leave() nothing to store under.
    key_.clear();
    followConversation();
    Q_EMIT storeChanged();
}

void DockedReplyModel::followConversation() {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_) return;
    const auto& thread = mail->openThread();
    const auto& open = mail->openMessage();
    // The first message's ID stands for the whole conversation, so selecting another message in
    // the thread keeps the key. Without a thread the open message's ID is used, and with nothing
    // open the key is empty.
    std::string key = !thread.empty() ? thread.front().id() : open ? open->id() : std::string();
    if (key == key_) {
        // The message's body arrives after it opened: the reply starts then, also when a reply to
        // the message shown before is still held.
        if ((!reply_->draft() || waitingForBody_) && open && open->parsed) return startReply();
        followSelection();
        return;
    }
    // Leaving a conversation: what was written there is kept for the next visit and saved now
    // rather than in 4 s.
    leave();
    // Only after leave(), which files the old reply under the old `key_`; set earlier, the text
    // would turn up in the wrong conversation.
    key_ = std::move(key);
    arrive();
}

// Files the held reply in the center and saves it if needed, without emptying the box. `flush` is
// false only from the destructor, where the editor must not be touched.
void DockedReplyModel::leave(bool flush) {
    auto& center = QuickReplyCenter::shared();
    center.clearVisible(centerToken_);
    if (!reply_ || !reply_->draft() || key_.empty()) return;
    if (flush) {
        editor_->dismissTemplatePopup();
        editor_->flushPendingChange();
    }
    // The timer serves whichever reply the box holds, so one left running would fire for the next
    // conversation's reply.
    autosave_.stop();
    // An emptied reply also removes the copy kept from an earlier visit; otherwise the deleted
    // text would come back.
    if (!reply_->hasText() && reply_->attachments().empty()) {
        center.remove(key_);
        return;
    }
    center.store(key_, reply_->saved(targetID_));
    // An unchanged reply is kept for the next visit but not saved again.
    if (reply_->changedSinceSave()) {
        reply_->autosave();
        center.markSavedAsDraft(key_);
    }
}

void DockedReplyModel::arrive() {
    auto& center = QuickReplyCenter::shared();
    // A hidden box does not claim the conversation here; setOnScreen() does so when the box shows.
    if (onScreen_ && !key_.empty()) center.setVisible(centerToken_, key_);
    const auto* saved = key_.empty() ? nullptr : center.saved(key_);
    // Also the way for an empty key: with no message open, startReply() only marks the box as
    // waiting.
    if (!saved) return startReply();
    reply_->restore(*saved);
    targetID_ = saved->targetID;
    placeholder_ = QStringLiteral("Reply…");
    // The editor is loaded from the same saved copy as the reply, so both hold the same body. A
    // copy without a format opens as plain text.
    editor_->load(saved->draft.format.value_or(ComposeFormat::plain), saved->text, saved->rich, saved->inlineImages);
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

void DockedReplyModel::setOnScreen(bool onScreen) {
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    // The box keeps its reply while hidden, so showing it again only has to claim the conversation
    // in the center. Hiding it files and saves the text just as leaving the conversation does.
    if (onScreen) {
        if (!key_.empty()) QuickReplyCenter::shared().setVisible(centerToken_, key_);
    } else {
        leave();
    }
}

void DockedReplyModel::handleCenter(int event) {
    auto& center = QuickReplyCenter::shared();
    // Only the box on screen takes requests, and only those made while it is there.
    if (!onScreen_ || !reply_ || !reply_->draft() || center.visibleKey() != key_) return;
    if (static_cast<QuickReplyCenter::Event>(event) == QuickReplyCenter::Event::focus) {
        // The recipients are switched before the focus is asked for, and only when they differ, so
        // an unchanged request leaves edited recipients alone.
        if (center.focusAll() != reply_->replyAll()) setReplyAll(center.focusAll());
        Q_EMIT focusRequested();
        return;
    }
    const auto& request = center.insertRequest();
    if (!request) return;
    // hasText() reads the reply, not the editor: without this flush, text just typed would be
    // missed and the load below would replace it.
    editor_->flushPendingChange();
    if (reply_->hasText()) {
        // What was written stays, a blank line below the new text.
        editor_->replaceText(0, 0, request->text + "\n\n");
    } else {
        // With nothing written the new text becomes the whole body, in the format the editor
        // already has.
        editor_->load(editor_->format(), request->text, std::nullopt, {});
    }
    editor_->flushPendingChange();
    Q_EMIT focusRequested();
}

// Goes through the shared center instead of acting on this box, so the box on screen answers in
// handleCenter(). requestInsert() takes the same route.
bool DockedReplyModel::requestFocus(bool all) { return QuickReplyCenter::shared().requestFocus(all); }

bool DockedReplyModel::requestInsert(const QString& text) {
    return QuickReplyCenter::shared().requestInsert(text.toStdString());
}

void DockedReplyModel::startReply() {
    MailStore* mail = mailStoreOf(store_);
    const OpenMessage* open = mail ? dockedReplyTarget(*mail) : nullptr;
    placeholder_ = QStringLiteral("Reply…");
    // Until the body is read nothing but the placeholder and this flag changes.
    // followConversation() sees the flag and calls again once the message is parsed.
    waitingForBody_ = !open || !open->parsed;
    if (waitingForBody_) {
        Q_EMIT changed();
        return;
    }
    targetID_ = open->id();
    // The store's reply (its addressing and the identity last used with the sender); the box
    // writes rich text and places the quote and signature itself.
    // The draft's body is the box's own (start() drops the store's): a large message's text is not
    // quoted for it, its quote comes from makeQuote.
    const bool large = LargeBody::holds(*open->parsed);
    auto built = large ? mail->replyDraft(withoutBodies(*open), false) : mail->replyDraft(*open, false);
    // If the store can't build its reply, the local one to the sender is used, without the
    // identity the store would have picked.
    ComposeDraft draft = built ? std::move(*built) : replyTo(*open);
    draft.format = ComposeFormat::rich;
    std::string domain;
    for (const MailAccount& account : mail->accounts())
        if (draft.accountID && account.id == *draft.accountID) domain = MailAddress(std::nullopt, account.email).domain();
    // A reply without an account takes the first one, so that the signature below is looked up for
    // a real account. With no accounts it stays empty, and canSend() then refuses.
    if (!draft.accountID && !mail->accounts().empty()) draft.accountID = mail->accounts().front().id;
    // A large message starts with a quote made from its headers alone, which costs little on the
    // main thread; makeQuote() below replaces it with the full one.
    reply_->start(std::move(draft), large ? QuotedOriginal::replyingTo(*withoutBodies(*open).parsed)
                                          : QuotedOriginal::replyingTo(*open->parsed),
                  mail->signature(draft.accountID), domain);
    quotePending_ = false;
    // Raising the count makes quotes still being built for an earlier reply useless: a job started
    // at 3 finds 4 when it ends and drops its result. It has to be raised before makeQuote(),
    // which takes the new number with it.
    ++quotes_;
    if (large) makeQuote(open->parsed);
    if (!open->summary.from.empty()) {
        const MailAddress& sender = open->summary.from.front();
        // A sender without a usable first name keeps the general "Reply…" set above.
        const std::string first = TemplateEngine::nameParts(sender.name, sender.email).first;
        if (!first.empty()) placeholder_ = QStringLiteral("Reply to %1…").arg(QString::fromStdString(first));
    }
    // Clears whatever the box showed before; start() has already given the reply its new draft.
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

// Builds the full quote on a pool thread and sets it on the main thread. The shared pointer keeps
// the message alive even if the store closes it meanwhile. `quotePending_` holds back canSend()
// until the quote is in, so a reply can't go out with the headers-only one.
void DockedReplyModel::makeQuote(const std::shared_ptr<const ParsedMessage>& original) {
    quotePending_ = true;
    QThreadPool::globalInstance()->start([original, self = QPointer(this), run = quotes_] {
        auto quote = QuotedOriginal::replyingTo(*original);
        // Posted to the application object, not to the box, which may be gone by then. `self` is
        // tested only inside the posted call, on the thread that destroys the box, so it can't
        // vanish between the test and the use.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, quote = std::move(quote)]() mutable {
                if (!self || self->quotes_ != run || !self->reply_) return;
                self->reply_->setQuote(std::move(quote));
                self->quotePending_ = false;
                Q_EMIT self->changed();
            },
            Qt::QueuedConnection);
    });
}

bool DockedReplyModel::available() const { return reply_ && reply_->draft().has_value(); }
QString DockedReplyModel::placeholder() const { return placeholder_; }
bool DockedReplyModel::canSend() const {
    MailStore* mail = mailStoreOf(store_);
    // Not before its quote is in.
    return mail && !mail->accounts().empty() && reply_ && reply_->canSend() && !quotePending_;
}
// A box with text or files stays open when it loses the focus; an empty one folds.
bool DockedReplyModel::expanded() const { return editor_->hasFocus() || filled(); }
bool DockedReplyModel::filled() const { return reply_ && (reply_->hasText() || !reply_->attachments().empty()); }
QString DockedReplyModel::status() const { return reply_ ? QString::fromStdString(reply_->status()) : QString(); }

QStringList DockedReplyModel::attachmentNames() const {
    QStringList names;
    if (reply_)
        for (const OutgoingAttachment& a : reply_->attachments()) names << QString::fromStdString(a.filename);
    return names;
}

bool DockedReplyModel::send(bool archive, bool skipAttachmentCheck) {
    if (!reply_) return false;
    // Before canSend(), so that the last keystrokes count both for the decision and in the message
    // itself.
    editor_->flushPendingChange();
    if (!canSend()) return false;
    editor_->dismissTemplatePopup();
    // A save still waiting would otherwise run after the message is queued.
    autosave_.stop();
    switch (reply_->send(archive, skipAttachmentCheck)) {
        case DockedReply::SendResult::nothing:
            return false;
        // The reply now holds the reason, an attachment warning or a recipient problem; changed()
        // lets the banner read it.
        case DockedReply::SendResult::blocked:
            Q_EMIT changed();
            return false;
        // The message was not queued: the text stays in the box and the error says why.
        case DockedReply::SendResult::refused:
            error_ = QString::fromStdString(reply_->sendError());
            Q_EMIT changed();
            return false;
        case DockedReply::SendResult::sent:
            break;
    }
    // The center's copy has to go too, or the next visit would bring back a reply that was already
    // sent.
    QuickReplyCenter::shared().remove(key_);
    error_.clear();
    // The next reply in the box answers the sender again, whatever this one's recipients were.
    startReply();
    // Emitted after startReply(), so listeners already find the fresh, empty reply.
    Q_EMIT sent();
    return true;
}

void DockedReplyModel::sendAnyway() {
    // Repeats the stopped send with the archive choice the reply kept, this time without the
    // attachment check.
    if (reply_) send(reply_->pendingArchive(), true);
}

// Shift sends and archives. The bell sounds only when sending isn't possible at all; a send
// stopped by a warning shows its banner instead. The result is true in every case, sent or not.
bool DockedReplyModel::commandReturn(bool shift) {
    editor_->flushPendingChange();
    if (canSend()) {
        send(shift);
    } else if (dockedReplyHooks().bell) {
        dockedReplyHooks().bell();
    }
    return true;
}

void DockedReplyModel::dismissBanner() {
    if (!reply_) return;
    // The warning is tested first here, as in bannerKind() and bannerText(), so the banner
    // dismissed is the one on screen. With both set, the recipient problem shows next. Keep the
    // order the same in all three.
    if (reply_->attachmentWarning()) {
        reply_->dismissAttachmentWarning();
    } else {
        reply_->dismissRecipientProblem();
    }
    Q_EMIT changed();
}

QString DockedReplyModel::bannerKind() const {
    if (!reply_) return {};
    if (reply_->attachmentWarning()) return QStringLiteral("attachment");
    if (reply_->recipientProblem()) return QStringLiteral("recipients");
    return {};
}

QString DockedReplyModel::bannerText() const {
    if (!reply_) return {};
    if (const auto& warning = reply_->attachmentWarning())
        return QString::fromStdString("You wrote \u201C" + warning->phrase +
                                      "\u201D but nothing is attached.");
    if (const auto& problem = reply_->recipientProblem()) return QString::fromStdString(*problem);
    return {};
}

QVariantMap DockedReplyModel::handOff() {
    if (!reply_ || !reply_->draft()) return {};
    editor_->flushPendingChange();
    autosave_.stop();
    QVariantMap fields;
    // An absent In-Reply-To or Message-ID goes over as an empty string, so the receiver finds the
    // same keys each time.
    if (const auto draft = reply_->composeDraft()) {
        fields = {{"id", QString::fromStdString(draft->id.string())},
                  {"to", QString::fromStdString(draft->to)},
                  {"cc", QString::fromStdString(draft->cc)},
                  {"subject", QString::fromStdString(draft->subject)},
                  {"body", QString::fromStdString(draft->body)},
                  {"inReplyTo", QString::fromStdString(draft->inReplyTo.value_or(""))},
                  {"messageID", QString::fromStdString(draft->messageID.value_or(""))}};
    }
    reply_->openInComposeWindow();
    // The compose window has the text now; a copy left in the center would bring it back into the
    // box on the next visit.
    QuickReplyCenter::shared().remove(key_);
    Q_EMIT recipientsChanged();
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT changed();
    return fields;
}

void DockedReplyModel::discard() {
    if (!reply_) return;
    // Stopped first, so that no late autosave writes the discarded reply again.
    autosave_.stop();
    reply_->discard();
    QuickReplyCenter::shared().remove(key_);
    Q_EMIT recipientsChanged();
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT changed();
}

void DockedReplyModel::addFiles(const QList<QUrl>& urls) {
    if (!reply_) return;
    std::vector<std::filesystem::path> paths;
    // URLs that aren't local files are left out without a message; if none remain, no thread is
    // started.
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    if (paths.empty()) return;
    // Read off the main thread; the reader takes regular files up to its limit.
    QPointer<DockedReplyModel> self(this);
    // The detached thread owns its list of paths and only passes `self` along; the box is used
    // solely in the posted call.
    std::thread([self, paths = std::move(paths)] {
        auto read = ComposeAttachmentReader::readAttachments(paths);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, read = std::move(read)] {
                if (!self || !self->reply_) return;
                std::vector<OutgoingAttachment> files;
                for (const auto& loaded : read.loaded) files.push_back(*loaded);
                self->reply_->addAttachments(std::move(files));
                QStringList refused;
                // Files that loaded are attached even when others are refused. Both kinds of
                // refusal share one text, such as "Couldn't attach a.pdf, b.zip."
                for (const auto* names : {&read.failed, &read.tooLarge})
                    for (const std::string& name : *names) refused << QString::fromStdString(name);
                if (!refused.isEmpty()) self->error_ = QStringLiteral("Couldn't attach %1.").arg(refused.join(u", "));
                self->autosave_.start();
                Q_EMIT self->changed();
            },
            Qt::QueuedConnection);
    }).detach();
}

// Handed to the editor rather than to addFiles(); the files it reports through onFiles come back
// there.
void DockedReplyModel::dropFiles(const QList<QUrl>& urls) {
    if (!reply_) return;
    for (const QUrl& url : urls) editor_->dropFiles({url}, -1);
}

void DockedReplyModel::chooseFiles() {
    if (!reply_ || !dockedReplyHooks().chooseFiles) return;
    // An empty list means nothing was chosen, and the reply is left untouched.
    const QList<QUrl> chosen = dockedReplyHooks().chooseFiles();
    if (!chosen.isEmpty()) addFiles(chosen);
}

QVariantList DockedReplyModel::attachmentChips() const {
    QVariantList chips;
    if (!reply_) return chips;
    // Attachments come first and in the reply's own order, because removeAttachment() takes the
    // chip's index. With two attachments and one inline image, 0 and 1 are attachments, and 2 is
    // outside its range and ignored. An attachment with a content ID is marked as not removable.
    for (const OutgoingAttachment& a : reply_->attachments())
        chips.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(a.filename)},
                                 {QStringLiteral("removable"), !a.contentID.has_value()}});
    // Inline images leave the reply when they are deleted from the body.
    for (const OutgoingAttachment& a : reply_->body().images)
        chips.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(a.filename)},
                                 {QStringLiteral("removable"), false}});
    return chips;
}

QString DockedReplyModel::signatureNote() const {
    // The signature the reply will carry: the one the sending identity gave it.
    if (!reply_ || !reply_->draft() || !reply_->signature()) return {};
    const std::string_view signature = text::trimWhitespaceAndNewlines(*reply_->signature());
    if (signature.empty()) return {};
    // Puts the signature on one line: "Regards", a line break and "Support" become "— Regards ·
    // Support". Trimming first avoids separators at either end. Going byte by byte is fine for
    // UTF-8, where a line break never occurs inside a longer character.
    std::string note = "\u2014 ";
    for (const char c : signature) {
        if (c == '\n') {
            note += " \u00B7 ";
        } else {
            note += c;
        }
    }
    return QString::fromStdString(note);
}

bool DockedReplyModel::canDiscard() const {
    return reply_ && reply_->draft() && (reply_->hasText() || !reply_->attachments().empty());
}

void DockedReplyModel::removeAttachment(int index) {
    // The index comes from QML and may be stale after a change, so it is checked before it is
    // turned into the attachment's ID.
    if (!reply_ || index < 0 || index >= static_cast<int>(reply_->attachments().size())) return;
    reply_->removeAttachment(reply_->attachments()[static_cast<std::size_t>(index)].id);
    autosave_.start();
    Q_EMIT changed();
}

QString DockedReplyModel::recipientSummary() const {
    // Without a reply the row still gets a text, the one DockedReply gives for no draft.
    return QString::fromStdString(reply_ ? reply_->recipientSummary() : DockedReply::recipientSummary(std::nullopt));
}
QString DockedReplyModel::recipientHelp() const { return reply_ ? QString::fromStdString(reply_->recipientHelp()) : QString(); }
QString DockedReplyModel::to() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::to)) : QString(); }
QString DockedReplyModel::cc() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::cc)) : QString(); }
QString DockedReplyModel::bcc() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::bcc)) : QString(); }
// The numbers 0, 1 and 2 are cast to DockedReply::Field in editField() and must match its to, cc
// and bcc.
void DockedReplyModel::setTo(const QString& text) { editField(0, text); }
void DockedReplyModel::setCc(const QString& text) { editField(1, text); }
void DockedReplyModel::setBcc(const QString& text) { editField(2, text); }

void DockedReplyModel::editField(int field, const QString& text) {
    if (!reply_) return;
    reply_->setField(static_cast<DockedReply::Field>(field), text.toStdString());
    // A typed change answers the send's complaint about the recipients.
    error_.clear();
    autosave_.start();
    // Only changed(), not recipientsChanged(): the latter is emitted where the recipients change
    // from outside the fields, as in setReplyAll().
    Q_EMIT changed();
}

bool DockedReplyModel::replyAll() const { return reply_ && reply_->replyAll(); }

void DockedReplyModel::setReplyAll(bool all) {
    MailStore* mail = mailStoreOf(store_);
    // The recipients are rebuilt from the original message, so it must still be the one the reply
    // answers. If the selection has moved on or the body is missing, the switch is refused.
    const OpenMessage* open = mail ? dockedReplyTarget(*mail) : nullptr;
    if (!reply_ || !reply_->draft() || !open || !open->parsed || open->id() != targetID_) {
        Q_EMIT changed();  // a switch that could not be made shows its old state again
        return;
    }
    // The account's own addresses, for the builder to tell the person from the other recipients;
    // empty when the message has no account.
    std::vector<std::string> mine;
    if (const auto account = mail->account(open->summary)) mine = AccountIdentities::identityAddresses(*account);
    const auto built = ReplyBuilder::reply(*open->parsed, all, mine);
    reply_->setReplyAll(all, joined(built.to), joined(built.cc));
    error_.clear();
    autosave_.start();
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

// Moves a reply to the message now selected in the same conversation: recipients, threading and
// quote change while the editor is not touched. A message without a body or a Message-ID is not
// followed, and the reply keeps its earlier target.
void DockedReplyModel::followSelection() {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_ || !reply_->draft() || waitingForBody_) return;
    const OpenMessage* target = dockedReplyTarget(*mail);
    if (!target || target->id() == targetID_ || !target->parsed || !target->parsed->messageID) return;
    ComposeDraft fresh = replyTo(*target);
    // A reply to all stays one: its To and Cc are worked out again from the new message, replacing
    // the sender-only To.
    if (reply_->replyAll()) {
        std::vector<std::string> mine;
        if (const auto account = mail->account(target->summary))
            mine = AccountIdentities::identityAddresses(*account);
        const auto built = ReplyBuilder::reply(*target->parsed, true, mine);
        fresh.to = joined(built.to);
        fresh.cc = joined(built.cc);
    }
    const bool large = LargeBody::holds(*target->parsed);
    reply_->retarget(fresh, QuotedOriginal::replyingTo(large ? *withoutBodies(*target).parsed : *target->parsed));
    // As in startReply(), a quote still being built for the earlier target is made void before a
    // new one is asked for.
    quotePending_ = false;
    ++quotes_;
    if (large) makeQuote(target->parsed);
    targetID_ = target->id();
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

// Names the answered message only when that isn't plain to see: the box is expanded and the target
// is not the store's open message. An example is "Replying to Support's message from Tue".
QString DockedReplyModel::targetChip() const {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !expanded() || !mail->openMessage()) return {};
    const OpenMessage* target = dockedReplyTarget(*mail);
    if (!target || target->id() != targetID_ || target->id() == mail->openMessage()->id()) return {};
    const auto& senders =
        target->parsed && !target->parsed->from.empty() ? target->parsed->from : target->summary.from;
    const QString name =
        senders.empty() ? QStringLiteral("this") : QString::fromStdString(senders.front().shownName());
    // The parsed message's date is preferred, with the summary's as the fallback, as for the
    // sender above.
    const Date date = target->parsed && target->parsed->date ? *target->parsed->date : target->summary.date;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    // The time is taken as local time, so a message sent late in the evening elsewhere may show
    // the reader's next weekday.
    const QString weekday =
        QLocale::system().toString(QDateTime::fromSecsSinceEpoch(seconds), QStringLiteral("ddd"));
    return QStringLiteral("Replying to %1's message from %2").arg(name, weekday);
}

void DockedReplyModel::showReplyTarget() {
    MailStore* mail = mailStoreOf(store_);
    if (!mail) return;
    if (const OpenMessage* target = dockedReplyTarget(*mail)) mail->setSelectedMessageID(target->id());
}

bool DockedReplyModel::showsFromPicker() const {
    MailStore* mail = mailStoreOf(store_);
    return mail && reply_ && reply_->draft() && DockedReply::hasSeveralSenders(mail->accounts());
}

// Null while there is no store, and a different object after each change of store.
QObject* DockedReplyModel::fromObject() const { return from_.get(); }

bool DockedReplyModel::insertIdea(const QString& text, const QString& messageID) {
    // An idea belongs to the message it was written for; if the reply has moved to another one, it
    // is refused with false.
    if (!reply_ || !reply_->draft() || messageID.toStdString() != targetID_) return false;
    // Read straight from the editor, so text not yet reported counts too. A body of only spaces or
    // line breaks is replaced whole; anything else stays, a blank line below the idea.
    const QString written = editor_->text();
    if (written.trimmed().isEmpty())
        editor_->replaceText(0, int(written.size()), text.toStdString());
    else
        editor_->replaceText(0, 0, (text + QStringLiteral("\n\n")).toStdString());
    // Brings the inserted text into the reply before changed() makes QML read canSend() and the
    // rest.
    editor_->flushPendingChange();
    Q_EMIT changed();
    return true;
}

void DockedReplyModel::clearError() {
    error_.clear();
    Q_EMIT changed();
}

}  // namespace corvane
