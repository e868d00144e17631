#include "Writing/qt/DockedReplyModel.h"

#include "Writing/core/ComposeFromGroup.h"

#include <thread>

#include <QMimeDatabase>
#include <QtQml>

#include "Compose/AccountIdentities.h"
#include "Compose/TemplateEngine.h"
#include "Kit/core/QuickReplyCenter.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "Protocols/MailErrorText.h"
#include "MailStore/core/MailStore.h"
#include "Writing/core/ComposeAttachmentReader.h"
#include "Writing/core/DockedReply.h"
#include "Writing/core/DraftJournalStore.h"
#include "Writing/core/TemplateValues.h"
#include "Support/Clock.h"
#include "Writing/qt/ComposeEditorController.h"

namespace corvane {

namespace {

MailStore* mailStoreOf(QObject* object) {
    auto* store = qobject_cast<StoreObject*>(object);
    return store ? &store->store() : nullptr;
}

std::string joined(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const MailAddress& a : addresses) {
        if (!out.empty()) out += ", ";
        out += a.displayString();
    }
    return out;
}

// The reply to the sender of the open message, in its thread.
ComposeDraft replyTo(const OpenMessage& open) {
    const MessageSummary& m = open.summary;
    ComposeDraft draft;
    draft.id = Uuid::random();
    draft.accountID = m.accountID;
    draft.to = joined(m.from.addresses());
    const bool prefixed = m.subject.size() >= 3 && (m.subject.starts_with("Re:") || m.subject.starts_with("RE:") ||
                                                    m.subject.starts_with("re:"));
    draft.subject = prefixed ? m.subject : "Re: " + m.subject;
    draft.inReplyTo = m.messageID;
    draft.references = m.references ? m.references->vector() : std::vector<std::string>{};
    if (m.messageID) draft.references.push_back(*m.messageID);
    draft.replyMailbox = m.mailbox;
    draft.replyUID = m.uid;
    draft.format = ComposeFormat::rich;
    return draft;
}

struct DockedSenderChoice {
    Uuid accountID;
    std::optional<std::string> identityEmail;  // none: the account's own address
    QString title;
};

std::vector<DockedSenderChoice> dockedSenderChoices(const MailStore& store) {
    std::vector<DockedSenderChoice> choices;
    for (const auto& account : store.accounts()) {
        const auto identities = AccountIdentities::allIdentities(account);
        for (std::size_t i = 0; i < identities.size(); ++i)
            choices.push_back({account.id, i == 0 ? std::nullopt : std::optional(identities[i].email),
                               QString::fromStdString(identities[i].address().displayString())});
    }
    return choices;
}

}  // namespace

DockedReplyModel::DockedReplyModel(QObject* parent)
    : QObject(parent), editor_(std::make_unique<ComposeEditorController>()) {
    centerToken_ = QuickReplyCenter::shared().observe(
        [this](QuickReplyCenter::Event event) { handleCenter(static_cast<int>(event)); });
    autosave_.setSingleShot(true);
    autosave_.setInterval(autosaveMs);
    connect(&autosave_, &QTimer::timeout, this, [this] {
        if (reply_) reply_->autosave();
        Q_EMIT changed();
    });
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
    editor_->onCommandReturn = [this](bool) { return send(false); };
    connect(editor_.get(), &ComposeEditorController::hasFocusChanged, this, &DockedReplyModel::changed);
}

DockedReplyModel::~DockedReplyModel() {
    QuickReplyCenter::shared().unobserve(centerToken_);
    // A box that goes away keeps its unsent reply for the conversation's next visit. Its text
    // area may be gone already: the reply keeps the body the editor last reported.
    if (mailStoreOf(store_)) leave(false);
}

void DockedReplyModel::registerType() {
    qmlRegisterType<DockedReplyModel>("Corvane.Writing", 1, 0, "DockedReplyModel");
}

QObject* DockedReplyModel::editorObject() const { return editor_.get(); }

void DockedReplyModel::setStore(QObject* store) {
    if (store == store_) return;
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    MailStore* mail = mailStoreOf(store);
    if (mail) {
        DockedReply::Ports ports;
        ports.journal = std::dynamic_pointer_cast<DraftJournalStore>(mail->environment().draftJournal);
        ports.saveOnServer = [mail](const ComposeDraft& draft, std::vector<OutgoingAttachment> files,
                                    std::function<void(bool)> done) {
            mail->saveDraftOnServer(draft, std::move(files), [done](std::expected<bool, std::string> saved) {
                done(saved.value_or(false));
            });
        };
        // The store runs a removal after any save of the same Message-ID still running.
        ports.removeFromServer = [mail](const ComposeDraft& draft) { mail->deleteDraftFromServer(draft); };
        ports.enqueueSend = [mail](const ComposeDraft& draft, std::vector<OutgoingAttachment> files,
                                   bool archive) -> std::expected<void, std::string> {
            auto queued = mail->enqueueSend(draft, std::move(files), std::nullopt, std::nullopt, archive);
            if (!queued) return std::unexpected(MailErrorText::message(queued.error()));
            ComposeFromGroup::recordRecentSender(*mail, draft.accountID, draft.identityEmail);
            return {};
        };
        reply_ = std::make_unique<DockedReply>(std::move(ports));
        editor_->templateSource = [mail] { return mail->books().templates; };
        editor_->onTemplatePick = [this, mail](const MailTemplate& picked, int location, int length) {
            if (!reply_ || !reply_->draft()) return;
            std::optional<MailAccount> account;
            for (const MailAccount& a : mail->accounts())
                if (reply_->draft()->accountID && a.id == *reply_->draft()->accountID) account = a;
            const auto values = TemplateValues::automatic(*reply_->draft(), account, mail->environment().clock->now());
            // Blanks without a value stay visible in the text for the person to fill in.
            editor_->insertTemplate(TemplateEngine::render(picked.body, values), location, length);
        };
        connect(store, SIGNAL(readerChanged()), this, SLOT(followConversation()));
    } else {
        reply_.reset();
    }
    key_.clear();
    followConversation();
    Q_EMIT storeChanged();
}

void DockedReplyModel::followConversation() {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_) return;
    const auto& thread = mail->openThread();
    const auto& open = mail->openMessage();
    std::string key = !thread.empty() ? thread.front().id() : open ? open->id() : std::string();
    if (key == key_) {
        // The message's body arrives after it opened: the reply starts then, also when a reply to
        // the message shown before is still held.
        if ((!reply_->draft() || waitingForBody_) && open && open->parsed) startReply();
        return;
    }
    // Leaving a conversation: what was written there is kept for the next visit and saved now
    // rather than in 4 s.
    leave();
    key_ = std::move(key);
    arrive();
}

void DockedReplyModel::leave(bool flush) {
    auto& center = QuickReplyCenter::shared();
    if (!key_.empty()) center.clearVisible(key_);
    if (!reply_ || !reply_->draft() || key_.empty()) return;
    if (flush) {
        editor_->dismissTemplatePopup();
        editor_->flushPendingChange();
    }
    autosave_.stop();
    if (!reply_->hasText() && reply_->attachments().empty()) {
        center.remove(key_);
        return;
    }
    center.store(key_, reply_->saved(targetID_));
    if (reply_->changedSinceSave()) {
        reply_->autosave();
        center.markSavedAsDraft(key_);
    }
}

void DockedReplyModel::arrive() {
    auto& center = QuickReplyCenter::shared();
    if (onScreen_ && !key_.empty()) center.setVisible(key_);
    const auto* saved = key_.empty() ? nullptr : center.saved(key_);
    if (!saved) return startReply();
    reply_->restore(*saved);
    targetID_ = saved->targetID;
    placeholder_ = QStringLiteral("Reply…");
    editor_->load(saved->draft.format.value_or(ComposeFormat::plain), saved->text, saved->rich, saved->inlineImages);
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

void DockedReplyModel::setOnScreen(bool onScreen) {
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    if (onScreen) {
        if (!key_.empty()) QuickReplyCenter::shared().setVisible(key_);
    } else {
        leave();
    }
}

void DockedReplyModel::handleCenter(int event) {
    auto& center = QuickReplyCenter::shared();
    // Only the box on screen takes requests, and only those made while it is there.
    if (!onScreen_ || !reply_ || !reply_->draft() || center.visibleKey() != key_) return;
    if (static_cast<QuickReplyCenter::Event>(event) == QuickReplyCenter::Event::focus) {
        if (center.focusAll() != reply_->replyAll()) setReplyAll(center.focusAll());
        Q_EMIT focusRequested();
        return;
    }
    const auto& request = center.insertRequest();
    if (!request) return;
    editor_->flushPendingChange();
    if (reply_->hasText()) {
        // What was written stays, a blank line below the new text.
        editor_->replaceText(0, 0, request->text + "\n\n");
    } else {
        editor_->load(editor_->format(), request->text, std::nullopt, {});
    }
    editor_->flushPendingChange();
    Q_EMIT focusRequested();
}

bool DockedReplyModel::requestFocus(bool all) { return QuickReplyCenter::shared().requestFocus(all); }

bool DockedReplyModel::requestInsert(const QString& text) {
    return QuickReplyCenter::shared().requestInsert(text.toStdString());
}

void DockedReplyModel::startReply() {
    MailStore* mail = mailStoreOf(store_);
    const auto& open = mail ? mail->openMessage() : std::nullopt;
    placeholder_ = QStringLiteral("Reply…");
    waitingForBody_ = !open || !open->parsed;
    if (waitingForBody_) {
        Q_EMIT changed();
        return;
    }
    targetID_ = open->id();
    ComposeDraft draft = replyTo(*open);
    std::string domain;
    for (const MailAccount& account : mail->accounts())
        if (draft.accountID && account.id == *draft.accountID) domain = MailAddress(std::nullopt, account.email).domain();
    if (!draft.accountID && !mail->accounts().empty()) draft.accountID = mail->accounts().front().id;
    reply_->start(std::move(draft), QuotedOriginal::replyingTo(*open->parsed), mail->signature(draft.accountID), domain);
    if (!open->summary.from.empty()) {
        const MailAddress& sender = open->summary.from.front();
        const std::string first = TemplateEngine::nameParts(sender.name, sender.email).first;
        if (!first.empty()) placeholder_ = QStringLiteral("Reply to %1…").arg(QString::fromStdString(first));
    }
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

bool DockedReplyModel::available() const { return reply_ && reply_->draft().has_value(); }
QString DockedReplyModel::placeholder() const { return placeholder_; }
bool DockedReplyModel::canSend() const { return reply_ && reply_->canSend(); }
bool DockedReplyModel::expanded() const {
    return editor_->hasFocus() || (reply_ && (reply_->hasText() || !reply_->attachments().empty()));
}
QString DockedReplyModel::status() const { return reply_ ? QString::fromStdString(reply_->status()) : QString(); }

QStringList DockedReplyModel::attachmentNames() const {
    QStringList names;
    if (reply_)
        for (const OutgoingAttachment& a : reply_->attachments()) names << QString::fromStdString(a.filename);
    return names;
}

bool DockedReplyModel::send(bool archive) {
    if (!reply_) return false;
    editor_->flushPendingChange();
    autosave_.stop();
    auto sent = reply_->send(archive);
    if (!sent) {
        error_ = QString::fromStdString(sent.error());
        Q_EMIT changed();
        return true;
    }
    QuickReplyCenter::shared().remove(key_);
    Q_EMIT recipientsChanged();
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT changed();
    return true;
}

QVariantMap DockedReplyModel::handOff() {
    if (!reply_ || !reply_->draft()) return {};
    editor_->flushPendingChange();
    autosave_.stop();
    QVariantMap fields;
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
    QuickReplyCenter::shared().remove(key_);
    Q_EMIT recipientsChanged();
    editor_->load(ComposeFormat::rich, "", std::nullopt, {});
    Q_EMIT changed();
    return fields;
}

void DockedReplyModel::discard() {
    if (!reply_) return;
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
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    if (paths.empty()) return;
    // Read off the main thread; the reader takes regular files up to its limit.
    QPointer<DockedReplyModel> self(this);
    std::thread([self, paths = std::move(paths)] {
        static const QMimeDatabase types;
        auto read = ComposeAttachmentReader::readAttachments(paths, [](const std::filesystem::path& file) {
            return types.mimeTypeForFile(QString::fromStdString(file.string()), QMimeDatabase::MatchExtension)
                .name()
                .toStdString();
        });
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, read = std::move(read)] {
                if (!self || !self->reply_) return;
                std::vector<OutgoingAttachment> files;
                for (const auto& loaded : read.loaded) files.push_back(*loaded);
                self->reply_->addAttachments(std::move(files));
                QStringList refused;
                for (const auto* names : {&read.failed, &read.tooLarge})
                    for (const std::string& name : *names) refused << QString::fromStdString(name);
                if (!refused.isEmpty()) self->error_ = QStringLiteral("Couldn't attach %1.").arg(refused.join(u", "));
                self->autosave_.start();
                Q_EMIT self->changed();
            },
            Qt::QueuedConnection);
    }).detach();
}

void DockedReplyModel::removeAttachment(int index) {
    if (!reply_ || index < 0 || index >= static_cast<int>(reply_->attachments().size())) return;
    reply_->removeAttachment(reply_->attachments()[static_cast<std::size_t>(index)].id);
    autosave_.start();
    Q_EMIT changed();
}

QString DockedReplyModel::recipientSummary() const {
    return QString::fromStdString(reply_ ? reply_->recipientSummary() : DockedReply::recipientSummary(std::nullopt));
}
QString DockedReplyModel::recipientHelp() const { return reply_ ? QString::fromStdString(reply_->recipientHelp()) : QString(); }
QString DockedReplyModel::to() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::to)) : QString(); }
QString DockedReplyModel::cc() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::cc)) : QString(); }
QString DockedReplyModel::bcc() const { return reply_ ? QString::fromStdString(reply_->field(DockedReply::Field::bcc)) : QString(); }
void DockedReplyModel::setTo(const QString& text) { editField(0, text); }
void DockedReplyModel::setCc(const QString& text) { editField(1, text); }
void DockedReplyModel::setBcc(const QString& text) { editField(2, text); }

void DockedReplyModel::editField(int field, const QString& text) {
    if (!reply_) return;
    reply_->setField(static_cast<DockedReply::Field>(field), text.toStdString());
    // A typed change answers the send's complaint about the recipients.
    error_.clear();
    autosave_.start();
    Q_EMIT changed();
}

bool DockedReplyModel::replyAll() const { return reply_ && reply_->replyAll(); }

void DockedReplyModel::setReplyAll(bool all) {
    MailStore* mail = mailStoreOf(store_);
    const auto& open = mail ? mail->openMessage() : std::nullopt;
    if (!reply_ || !reply_->draft() || !open || !open->parsed || open->id() != targetID_) {
        Q_EMIT changed();  // a switch that could not be made shows its old state again
        return;
    }
    std::vector<std::string> mine;
    if (const auto account = mail->account(open->summary)) mine = AccountIdentities::identityAddresses(*account);
    const auto built = ReplyBuilder::reply(*open->parsed, all, mine);
    reply_->setReplyAll(all, joined(built.to), joined(built.cc));
    error_.clear();
    autosave_.start();
    Q_EMIT recipientsChanged();
    Q_EMIT changed();
}

bool DockedReplyModel::showsFromPicker() const {
    MailStore* mail = mailStoreOf(store_);
    return mail && reply_ && reply_->draft() && DockedReply::hasSeveralSenders(mail->accounts());
}

QString DockedReplyModel::fromText() const {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_ || !reply_->draft()) return {};
    const auto identity = mail->identity(*reply_->draft());
    return identity ? QString::fromStdString(identity->address().displayString()) : QString();
}

QVariantList DockedReplyModel::fromChoices() const {
    QVariantList list;
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_ || !reply_->draft()) return list;
    const ComposeDraft& draft = *reply_->draft();
    const auto current = mail->identity(draft);
    for (const auto& choice : dockedSenderChoices(*mail)) {
        const bool chosen = current && draft.accountID == choice.accountID &&
                            (choice.identityEmail ? *choice.identityEmail == current->email : !draft.identityEmail);
        list.append(QVariantMap{{QStringLiteral("title"), choice.title}, {QStringLiteral("current"), chosen}});
    }
    return list;
}

void DockedReplyModel::chooseFrom(int index) {
    MailStore* mail = mailStoreOf(store_);
    if (!mail || !reply_) return;
    const auto choices = dockedSenderChoices(*mail);
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
    reply_->selectSender(choices[index].accountID, choices[index].identityEmail);
    autosave_.start();
    Q_EMIT changed();
}

bool DockedReplyModel::insertIdea(const QString& text, const QString& messageID) {
    if (!reply_ || !reply_->draft() || messageID.toStdString() != targetID_) return false;
    const QString written = editor_->text();
    if (written.trimmed().isEmpty())
        editor_->replaceText(0, int(written.size()), text.toStdString());
    else
        editor_->replaceText(0, 0, (text + QStringLiteral("\n\n")).toStdString());
    editor_->flushPendingChange();
    Q_EMIT changed();
    return true;
}

void DockedReplyModel::clearError() {
    error_.clear();
    Q_EMIT changed();
}

}  // namespace corvane
