// The reader model's title block, sender checks, cards, summary strip and attachment row.
#include <algorithm>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include "Kit/core/DisplayLine.h"
#include "Kit/qt/StartedPrograms.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/AttachmentSafety.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Reading/core/AttachmentBar.h"
#include "MailStore/core/AttachmentPreview.h"
#include "Reading/qt/AttachmentFileWork.h"
#include "Reading/qt/AttachmentPreviewModel.h"
#include "Reading/core/ReaderCards.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderTitle.h"
#include "Reading/core/SenderCheck.h"
#include "Reading/core/SummaryStrip.h"
#include "Reading/qt/ReaderModel.h"
#include "Triage/ScreenerDecision.h"
#include "Trust/PrivacyReport.h"

namespace corvane {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so strings coming out of the core go through
// here before they reach QML.
QString cardText(const std::string& text) { return QString::fromStdString(text); }

// Writes attachment files off the main thread; `done` comes back while the reader exists.
void writeAttachmentFiles(ReaderModel* reader, std::function<std::function<void(ReaderModel&)>()> work) {
    // `work` runs on the file worker and must not touch the reader. It captures what it needs by
    // value, because the shown messages can change in the meantime. The function it returns is the
    // part that may use the reader.
    AttachmentFileWork::run(reader, std::move(work));
}

QStringList cardTexts(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& text : texts) out << cardText(text);
    return out;
}

// Shows the written files in the desktop's file manager, or opens their folder when no file
// manager answers.
void revealFiles(const std::vector<std::filesystem::path>& files) {
    // files.front() below needs at least one file.
    if (files.empty()) return;
    QStringList uris;
    for (const auto& file : files) uris << QUrl::fromLocalFile(cardText(file.string())).toString();
    // The fallback opens one folder only, the one that holds the first file.
    const auto folder = QUrl::fromLocalFile(cardText(files.front().parent_path().string()));
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                               QStringLiteral("/org/freedesktop/FileManager1"),
                                               QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto bus = QDBusConnection::sessionBus();
    // Without a session bus there is nobody to ask, so the folder is opened straight away.
    if (!bus.isConnected()) {
        StartedPrograms::openUrl(folder);
        return;
    }
    // The call is asynchronous, so a slow file manager doesn't block the interface. After 5000 ms
    // without a reply it counts as failed and the folder opens instead. The watcher has no parent,
    // so its handler has to delete it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* done) {
        if (done->isError()) StartedPrograms::openUrl(folder);
        done->deleteLater();
    });
}

}  // namespace

// The message that the cards, the sender checks and the attachment row speak about. A single
// message is simply the last one. In a conversation it is the message selected in the store, or
// the newest when nothing is selected or the selection is not among the shown messages. The
// pointer goes into messages_, so it must not be kept across anything that can rebuild them; null
// means nothing is shown.
const OpenMessage* ReaderModel::shown() const {
    if (messages_.empty()) return nullptr;
    if (!conversation_ || !store_) return &messages_.back();
    const auto& selected = store_->store().selectedMessageID();
    for (const auto& message : messages_)
        if (selected && message.id() == *selected) return &message;
    return &messages_.back();
}

// True as soon as one message is still loading, even if the focused one is in; false when no
// message is shown.
bool ReaderModel::loading() const {
    return std::any_of(messages_.begin(), messages_.end(), [](const OpenMessage& m) { return m.isLoading; });
}

// Built anew on each call from the focused message's render cache entry, so the code, link and
// invitation getters follow the focus without state of their own. Junk gets no cards, and the
// cache isn't asked for it.
ReaderCards ReaderModel::cards() const {
    const auto* message = shown();
    if (!message || junk_) return {};
    return ReaderCards::make(renderer().entry(*message), loading());
}

std::optional<std::pair<CalendarInvite, OpenMessage>> ReaderModel::shownInvite() const {
    auto invite = cards().invite;
    if (!invite) return std::nullopt;
    // An invitation implies that shown() found a message, so the dereference holds. Both halves of
    // the pair are values, so the caller can keep them after the reader moves on.
    return std::pair{std::move(*invite), *shown()};
}

QString ReaderModel::signInLinkTitle() const {
    const auto link = cards().signInLink;
    return link ? cardText(ReaderCards::linkTitle(*link)) : QString();
}

QString ReaderModel::signInLinkText() const {
    const auto link = cards().signInLink;
    return link ? cardText(link->url.string()) : QString();
}

QString ReaderModel::signInLinkHelp() const {
    const auto link = cards().signInLink;
    return link ? cardText(ReaderCards::linkHelp(*link)) : QString();
}

// The link is looked up again at the click and not taken from the view, so it belongs to the
// message shown at that moment. It is opened only if opensOutside accepts its address.
void ReaderModel::openSignInLink() {
    const auto link = cards().signInLink;
    if (link && ReaderCards::opensOutside(link->url.string())) open(link->url.string());
}

void ReaderModel::summarize() {
    // The store's conversation as it is now: the reader may have moved on since it asked.
    if (!store_ || !route_.isEmpty()) return;
    auto& mail = store_->store();
    const auto& thread = mail.openThread();
    // A summary needs at least two messages, all of them loaded. While one is still loading
    // nothing is requested, so this has to be called again once the last one is in.
    if (thread.size() < 2 || std::any_of(thread.begin(), thread.end(), [](const OpenMessage& m) { return m.isLoading; }))
        return;
    mail.summarizeThread(thread);
}

QVariantMap ReaderModel::summaryStrip() const {
    if (!store_ || !conversation_ || loading()) return {};
    const auto& summaries = store_->store().summaries();
    // Summaries are keyed by the messages this reader shows, which may differ from the store's
    // open thread that summarize() sends. A missing summary is passed on as nullopt, and
    // SummaryStrip::make decides whether a strip is still drawn.
    const auto found = summaries.find(threadSummaryKey(messages_));
    const auto strip = SummaryStrip::make(found == summaries.end() ? std::nullopt : std::optional(found->second));
    if (!strip) return {};
    return {{QStringLiteral("generating"), strip->generating},
            {QStringLiteral("chipSymbol"), cardText(strip->chipSymbol)},
            {QStringLiteral("chipText"), cardText(strip->chipText)},
            {QStringLiteral("note"), cardText(strip->note)},
            {QStringLiteral("lines"), cardTexts(strip->lines)},
            {QStringLiteral("busyLabel"), cardText(strip->busyLabel)}};
}

// Copies in the order of messages_, oldest first; the title and the pills are both built from this
// list.
std::vector<MessageSummary> ReaderModel::summaries() const {
    std::vector<MessageSummary> out;
    for (const auto& message : messages_) out.push_back(message.summary);
    return out;
}

QString ReaderModel::titleSubject() const {
    if (!store_ || messages_.empty()) return {};
    // Only the subject goes through DisplayLine; the meta line is shown as ReaderTitle builds it.
    return cardText(DisplayLine::of(ReaderTitle::make(summaries(), store_->store(), corvane::currentDate()).subject));
}

QString ReaderModel::titleMeta() const {
    if (!store_ || messages_.empty()) return {};
    return cardText(ReaderTitle::make(summaries(), store_->store(), corvane::currentDate()).meta);
}

QString ReaderModel::titleMetaHelp() const {
    if (!store_ || messages_.empty()) return {};
    const auto title = ReaderTitle::make(summaries(), store_->store(), corvane::currentDate());
    // The tooltip repeats the meta line when the title has no longer text for it.
    return cardText(title.metaHelp.value_or(title.meta));
}

// The view hands a pill's id back to removePill, which passes it to ReaderTitle with the summaries
// of the messages shown at that time. Slot 0 is a real slot, so a pill without one carries -1.
QVariantList ReaderModel::pills() const {
    QVariantList out;
    if (!store_ || messages_.empty()) return out;
    for (const auto& pill : ReaderTitle::makePills(summaries(), store_->store(), corvane::currentDate()))
        out << QVariantMap{{QStringLiteral("id"), cardText(pill.id)},
                           {QStringLiteral("text"), cardText(pill.text)},
                           {QStringLiteral("symbol"), cardText(pill.symbol)},
                           {QStringLiteral("slot"), pill.slot ? qlonglong(*pill.slot) : qlonglong(-1)},
                           {QStringLiteral("colour"), cardText(pill.colour)},
                           {QStringLiteral("help"), cardText(pill.help)},
                           {QStringLiteral("removable"), pill.removable}};
    return out;
}

void ReaderModel::removePill(const QString& id) {
    if (!store_ || messages_.empty()) return;
    ReaderTitle::remove(id.toStdString(), summaries(), store_->store(), corvane::currentDate());
}

std::optional<SenderAuthentication> ReaderModel::shownAuth() const {
    const auto* message = shown();
    return message ? authOf(*message) : std::nullopt;
}

// Junk is refused before the render cache is consulted, so the badge and the warning cannot draw
// on sender checks there. Elsewhere the result is also empty when the cache has no entry for the
// message. The value is a copy and doesn't depend on the entry staying in the cache.
std::optional<SenderAuthentication> ReaderModel::authOf(const OpenMessage& message) const {
    if (junk_) return std::nullopt;
    const auto* entry = renderer().entry(message);
    return entry ? std::optional(entry->auth) : std::nullopt;
}

namespace {

std::optional<MailAddress> firstSender(const OpenMessage& message) {
    return ReaderRenderer::firstSender(message);
}

}  // namespace

QVariantMap ReaderModel::senderBadge() const {
    const auto* message = shown();
    return message ? senderBadgeOf(*message) : QVariantMap();
}

// Takes the message as a parameter so that a header inside a conversation can show its own badge,
// while senderBadge() uses the focused message. The map is empty both when there are no checks and
// when SenderCheck has no badge for them; the view treats the two alike.
QVariantMap ReaderModel::senderBadgeOf(const OpenMessage& message) const {
    const auto auth = authOf(message);
    if (!auth) return {};
    const auto sender = firstSender(message);
    const auto badge = SenderCheck::badge(*auth, sender);
    if (!badge) return {};
    QVariantList rows;
    for (const auto& row : SenderCheck::rows(*auth))
        rows << QVariantMap{{QStringLiteral("label"), cardText(row.label)}, {QStringLiteral("value"), cardText(row.value)}};
    // The reason is filled in for the unverified state alone. In other states the key is present
    // with an empty text, so the view can always read it.
    const bool unverified = SenderCheck::state(*auth, sender) == SenderCheck::State::unverified;
    return {{QStringLiteral("symbol"), cardText(badge->symbol)},
            {QStringLiteral("tone"), cardText(badge->tone)},
            {QStringLiteral("tooltip"), cardText(badge->tooltip)},
            {QStringLiteral("accessibleName"), cardText(badge->accessibleName)},
            {QStringLiteral("hint"), cardText(badge->hint)},
            {QStringLiteral("detailsSymbol"), cardText(badge->detailsSymbol)},
            {QStringLiteral("detailsTitle"), cardText(badge->detailsTitle)},
            {QStringLiteral("detailsTone"), cardText(badge->detailsTone)},
            {QStringLiteral("reason"), unverified ? cardText(auth->notVerifiedReason.value_or("")) : QString()},
            {QStringLiteral("checkedBy"),
             auth->authservID ? QStringLiteral("Checked by %1 when the message arrived.").arg(cardText(*auth->authservID)) : QString()},
            {QStringLiteral("rows"), rows}};
}

QVariantMap ReaderModel::senderWarning() const {
    const auto* message = shown();
    if (!message || junk_) return {};
    // A message without a privacy report is judged with an empty one, so the sender checks still
    // reach the banner.
    const auto report = message->privacy ? *message->privacy : PrivacyReport();
    const auto banner = SenderCheck::banner(report, shownAuth(), firstSender(*message));
    if (!banner) return {};
    return {{QStringLiteral("title"), cardText(banner->title.value_or(""))},
            {QStringLiteral("reason"), cardText(banner->reason.value_or(""))},
            {QStringLiteral("lines"), cardTexts(banner->lines)},
            {QStringLiteral("caution"), cardText(banner->caution)}};
}

// Needs a sender as well as a Junk mailbox that the store can name for this message.
bool ReaderModel::canMoveToJunk() const {
    const auto* message = shown();
    return message && store_ && firstSender(*message) && store_->store().junkMailbox(message->summary).has_value();
}

QString ReaderModel::blockSenderHelp() const {
    const auto* message = shown();
    const auto sender = message ? firstSender(*message) : std::nullopt;
    return sender ? QStringLiteral("Hide mail from %1 on this computer (nothing changes on the server)").arg(cardText(sender->email))
                  : QString();
}

void ReaderModel::moveToJunk() {
    // Checked again here because the message may have changed since the button was drawn. Passing
    // the check also guarantees that shown() and store_ are not null below.
    if (!canMoveToJunk()) return;
    // A copy, since moving the message can change the store's lists and the messages this reader
    // holds.
    const auto summary = shown()->summary;
    store_->store().moveToJunk(summary);
}

// The Screener bar's conditions in one place: the main window's reader, exactly one message
// outside a conversation, the Screener selected, and a From address to ask about. The name, the
// address and the decision all go through here, so the person decides about the same sender the
// bar names.
std::optional<MailAddress> ReaderModel::screenerSubject() const {
    if (!store_ || !route_.isEmpty() || conversation_ || messages_.size() != 1) return std::nullopt;
    if (store_->store().selectedMailbox() != MailboxRef::screener()) return std::nullopt;
    const auto& from = messages_.front().summary.from;
    return from.empty() ? std::nullopt : std::optional<MailAddress>(from.front());
}

QString ReaderModel::screenerSender() const {
    const auto sender = screenerSubject();
    if (!sender) return {};
    return cardText(sender->shownName());
}

QString ReaderModel::screenerAddress() const {
    const auto sender = screenerSubject();
    return sender ? cardText(sender->email) : QString();
}

void ReaderModel::decideScreener(const QString& decision) {
    const auto subject = screenerSubject();
    const auto chosen = ScreenerDecision::fromRawValue(decision.toStdString());
    // An unknown decision string does nothing, just as when the bar no longer has a sender.
    if (!subject || !chosen) return;
    // A copy: deciding rebuilds the lists, and this reader's messages with them.
    const MailAddress sender = *subject;
    store_->store().decideScreener(*chosen, sender);
}

// Records the same "blocked" decision as the Screener bar, but for the focused message's sender
// and in whichever mailbox is selected. The message itself is not moved here.
void ReaderModel::blockSender() {
    const auto* message = shown();
    const auto sender = message ? firstSender(*message) : std::nullopt;
    if (store_ && sender) store_->store().decideScreener(ScreenerDecision::blocked, *sender);
}

// Never offered for junk, even if the message names a way to leave its list.
bool ReaderModel::canUnsubscribe() const {
    const auto* message = shown();
    return message && store_ && !junk_ && store_->store().unsubscribeMethod(*message).has_value();
}

void ReaderModel::unsubscribe() {
    if (!canUnsubscribe()) return;
    const auto* message = shown();
    store_->store().requestUnsubscribe(message->summary, message->parsed);
}

// The list that every attachment index refers to. It is rebuilt on each call, so an index from the
// view may be stale by the time it arrives, and each method taking one checks its range first.
// Loading messages without a parsed body give an empty list.
std::vector<MailAttachment> ReaderModel::shownAttachments() const {
    const auto* message = shown();
    // A load failure replaces the whole body, its attachments too.
    if (!message || !message->parsed || message->error) return {};
    return message->parsed->visibleAttachments();
}

// Names the message that attachments belong to, for their temporary copies and the preview.
// Account "A1", mailbox "INBOX" and uid 42 give "A1/INBOX", the separator \x1f, then "42". The
// separator keeps mailbox "Box1" with uid 23 apart from "Box12" with uid 3. When the store is
// missing or cannot place the message, the account part stays empty and the key starts with "/".
std::string ReaderModel::attachmentKey() const {
    const auto* message = shown();
    if (!message) return {};
    const auto ref = store_ ? store_->store().ref(message->summary) : std::nullopt;
    return (ref ? ref->accountID.string() : std::string()) + "/" + message->summary.mailbox + "\x1f" +
           std::to_string(message->summary.uid);
}

QVariantList ReaderModel::attachments() const {
    QVariantList out;
    for (const auto& chip : AttachmentBar::chips(shownAttachments()))
        out << QVariantMap{{QStringLiteral("id"), cardText(chip.id)},
                           {QStringLiteral("name"), cardText(chip.name)},
                           {QStringLiteral("byteCount"), double(chip.byteCount)},
                           {QStringLiteral("risky"), chip.risky},
                           {QStringLiteral("program"), chip.program},
                           {QStringLiteral("help"), cardText(chip.help)},
                           {QStringLiteral("openTitle"), cardText(chip.openTitle)}};
    return out;
}

QString ReaderModel::attachmentsLabel() const { return cardText(AttachmentBar::accessibleLabel(shownAttachments().size())); }

// Emits even when the text is the same as before, so saving the same file twice is announced
// twice.
void ReaderModel::reportAttachment(const QString& status) {
    attachmentStatus_ = status;
    Q_EMIT attachmentStatusChanged();
}

// True means there is nothing to ask, not that the file has opened: the copy is still being
// written, and a failure arrives later through reportAttachment. A script returns false with
// `confirmed` false and goes ahead on the second call with true; a program returns false both
// times. A stale index returns true, so no question appears for a file that is gone.
bool ReaderModel::openAttachment(int index, bool confirmed) {
    const auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size()) return true;
    const auto& attachment = list[std::size_t(index)];
    // A program is only ever saved; other risky files open once the person agrees.
    if (AttachmentSafety::isProgram(attachment.filename, attachment.mimeType)) return false;
    if (!confirmed && AttachmentSafety::isExecutableOrScript(attachment.filename, attachment.mimeType)) return false;
    // The attachment and the key are taken on the main thread, before the work leaves it; the
    // worker must not call attachmentKey() itself.
    writeAttachmentFiles(this, [attachment, key = attachmentKey()]() -> std::function<void(ReaderModel&)> {
        const auto copy = AttachmentPreview::temporaryCopy(attachment, key, AttachmentPreview::Use::open);
        if (!copy) {
            // The two-argument arg() fills both places in one pass, so a file name that contains
            // "%2" is not itself replaced.
            const auto status = QStringLiteral("Couldn't open “%1”: %2")
                                    .arg(cardText(AttachmentSafety::sanitizedFilename(attachment.filename)),
                                         cardText(copy.error().message()));
            return [status](ReaderModel& reader) { reader.reportAttachment(status); };
        }
        const auto url = QUrl::fromLocalFile(cardText(copy->string()));
        // Started in the part that returns to the main thread. A successful open sets no status.
        return [url](ReaderModel&) { StartedPrograms::openUrl(url); };
    });
    return true;
}

void ReaderModel::previewAttachment(int index) {
    auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size()) return;
    // The whole list goes along with the starting index, so the preview can step to the other
    // attachments.
    AttachmentPreviewModel::shared().show(std::move(list), std::size_t(index), attachmentKey());
}

void ReaderModel::useAttachmentFileWorker(std::function<void(std::function<void()>)> worker) {
    // The worker is shared by all readers of the process, so a replacement applies to each of
    // them.
    AttachmentFileWork::worker() = std::move(worker);
}

QString ReaderModel::riskyTitle(int index) const {
    const auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size()) return {};
    return cardText(AttachmentBar::riskyTitle(AttachmentSafety::sanitizedFilename(list[std::size_t(index)].filename)));
}

QString ReaderModel::riskyText() const { return cardText(AttachmentBar::riskyText()); }

QString ReaderModel::proposedAttachmentPath(int index) const {
    const auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size()) return {};
    auto folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Falls back to the home folder when the platform names no downloads folder.
    if (folder.isEmpty()) folder = QDir::homePath();
    // The name comes from the mail, so it is sanitised before it is joined to the folder. This
    // only proposes a path; nothing is written or checked on disk.
    return QDir(folder).filePath(cardText(AttachmentSafety::sanitizedFilename(list[std::size_t(index)].filename)));
}

void ReaderModel::saveAttachment(int index, const QString& path) {
    const auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size() || path.isEmpty()) return;
    writeAttachmentFiles(this, [attachment = list[std::size_t(index)], path]() -> std::function<void(ReaderModel&)> {
        const auto saved = AttachmentBar::save(attachment, path.toStdString());
        // Names the file as the person chose to save it, not as the mail called it: saving to
        // "/home/u/plan.pdf" reports "plan.pdf".
        const auto status = saved ? QStringLiteral("Saved “%1”").arg(QFileInfo(path).fileName())
                                  : QStringLiteral("Couldn't save “%1”: %2")
                                        .arg(QFileInfo(path).fileName(), cardText(saved.error().message()));
        return [status](ReaderModel& reader) { reader.reportAttachment(status); };
    });
}

QString ReaderModel::saveAllMessage() const { return cardText(AttachmentBar::saveAllMessage(shownAttachments().size())); }

void ReaderModel::saveAllAttachments(const QString& folder) {
    const auto list = shownAttachments();
    // Save All is for two attachments or more; a single one goes through saveAttachment.
    if (list.size() < 2 || folder.isEmpty()) return;
    const auto local = QUrl(folder).isLocalFile() ? QUrl(folder).toLocalFile() : folder;
    writeAttachmentFiles(this, [list, local]() -> std::function<void(ReaderModel&)> {
        const auto written = AttachmentBar::saveAll(list, local.toStdString());
        if (!written) {
            const auto status = QStringLiteral("Couldn't save the attachments: %1").arg(cardText(written.error().message()));
            return [status](ReaderModel& reader) { reader.reportAttachment(status); };
        }
        // The count comes from the files written, and the same paths are then shown in the file
        // manager. Both happen back on the main thread, after the whole set is on disk.
        return [files = *written](ReaderModel& reader) {
            reader.reportAttachment(QStringLiteral("Saved %1 attachments").arg(files.size()));
            revealFiles(files);
        };
    });
}

void ReaderModel::prepareDrag(int index) {
    const auto list = shownAttachments();
    if (index < 0 || std::size_t(index) >= list.size()) return;
    writeAttachmentFiles(this, [attachment = list[std::size_t(index)], key = attachmentKey(),
                                index]() -> std::function<void(ReaderModel&)> {
        const auto copy = AttachmentPreview::temporaryCopy(attachment, key, AttachmentPreview::Use::drag);
        // A failed copy shows no status and sends no dragReady, so the drag simply doesn't start.
        // It returns a function that does nothing, not an empty std::function, which would throw
        // when called.
        if (!copy) return [](ReaderModel&) {};
        // The index goes back with the URL so that the view can tell which chip the finished copy
        // belongs to.
        return [index, url = QUrl::fromLocalFile(cardText(copy->string()))](ReaderModel& reader) {
            Q_EMIT reader.dragReady(index, url);
        };
    });
}

}  // namespace corvane
