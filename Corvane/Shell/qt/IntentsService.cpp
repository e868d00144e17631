/*
 * Answers D-Bus calls by running mail intents as coroutines. A slot first checks the mail
 * permission where it needs one, converts its Qt arguments to standard types, then hands the
 * intent to answerLater(), which postpones the bus reply and sends it when the coroutine ends. The
 * slots' own return values are therefore placeholders that give the method its D-Bus signature;
 * the real answer is built from the intent's result by the reply() overloads.
 */
#include "Shell/qt/IntentsService.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

#include <filesystem>

#include "Platform/DefaultsDomain.h"
#include "Shell/qt/StdStrings.h"
#include "Writing/core/ComposeAttachmentReader.h"

namespace corvane {

namespace {

QVariant messageRow(const MessageEntity& entity) {
    return QVariantList{QString::fromStdString(entity.id), QString::fromStdString(entity.subject),
                        QString::fromStdString(entity.sender),
                        QVariant::fromValue(static_cast<qlonglong>(secondsSince1970(entity.date))), entity.isUnread};
}

QVariant reply(const std::vector<MessageEntity>& entities) {
    QVariantList rows;
    for (const auto& entity : entities) rows << messageRow(entity);
    return rows;
}
QVariant reply(const std::vector<AccountEntity>& accounts) {
    QVariantList rows;
    // The explicit QVariant keeps each account as one nested row; streaming a bare QVariantList
    // would append its three fields to `rows` one by one.
    for (const auto& account : accounts)
        rows << QVariant(QVariantList{QString::fromStdString(account.id.string()), QString::fromStdString(account.email),
                                      QString::fromStdString(account.name)});
    return rows;
}
// On 64-bit Linux std::int64_t is `long`, a different type from qlonglong, so the cast picks the
// one UnreadCount declares.
QVariant reply(std::int64_t count) { return QVariant::fromValue(static_cast<qlonglong>(count)); }

}  // namespace

IntentsService::IntentsService(MailIntents::Services services, std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), intents_(std::move(services)), defaults_(std::move(defaults)) {}

IntentsService::~IntentsService() { QDBusConnection::sessionBus().unregisterObject(QLatin1String(objectPath)); }

bool IntentsService::publish() {
    // Exports only the slots marked Q_SCRIPTABLE, so a new slot without the mark stays off the
    // bus.
    return QDBusConnection::sessionBus().registerObject(QLatin1String(objectPath), this,
                                                       QDBusConnection::ExportScriptableSlots);
}

// Works only while a D-Bus call is being handled, since message() and connection() belong to that
// call. The name is the executable's path, so a script shows up as its interpreter; when the link
// can't be read, process 4711 becomes “Process 4711”.
QString IntentsService::caller() const {
    const auto pid = connection().interface()->servicePid(message().service());
    if (!pid.isValid()) return QStringLiteral("A program");
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid.value()) + "/exe", error);
    if (error) return QStringLiteral("Process ") + QString::number(pid.value());
    return QStringLiteral("“") + QString::fromStdString(exe.string()) + QStringLiteral("”");
}

bool IntentsService::mayReadMail() {
    // A missing defaults object or an unset key counts as refused. The setting is read on every
    // call, so switching it takes effect with the next request.
    if (defaults_ && defaults_->boolean(accessKey).value_or(false)) return true;
    sendErrorReply(QLatin1String(errorName),
                   caller() + QStringLiteral(" asked to read, change or send your mail. Corvane answers such requests once "
                                              "“Let scripts read and send mail” is on in Settings › Privacy."));
    return false;
}

// Runs the intent on the main executor and answers the bus call when it ends.
template <class Work>
void IntentsService::answerLater(Work work) {
    // Stops Qt from replying with the slot's return value as soon as the slot returns.
    setDelayedReply(true);
    // Copies, because the call's context is gone by the time the coroutine finishes.
    auto call = message();
    auto bus = connection();
    asio::co_spawn(
        intents_.services().main,
        [work = std::move(work), call, bus]() mutable -> asio::awaitable<void> {
            // Kept in the coroutine's closure, `work` outlives the wait, and so do the arguments
            // it captured. The service it points to must also live until the intent ends.
            auto result = co_await work();
            QDBusMessage answer;
            if (!result) {
                answer = call.createErrorReply(QLatin1String(errorName), QString::fromStdString(result.error().text()));
            } else if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
                // An intent without a value still gets an empty reply, so the caller learns that
                // it finished.
                answer = call.createReply();
            } else {
                answer = call.createReply(reply(*result));
            }
            bus.send(answer);
        },
        asio::detached);
}

void IntentsService::NewMessage(const QStringList& to, const QString& subject, const QString& body,
                                const QStringList& files, bool sendNow) {
    // Only sending at once needs the permission; otherwise a compose window opens and the person
    // decides.
    if (sendNow && !mayReadMail()) return;
    MailtoRequest request;
    request.to = stdStrings(to);
    request.subject = subject.toStdString();
    request.body = body.toStdString();
    auto paths = stdStrings(files);
    std::vector<OutgoingAttachment> attachments;
    if (sendNow) {
        // A separate list, since `paths` itself is moved into the intent below.
        std::vector<std::filesystem::path> read(paths.begin(), paths.end());
        const auto loaded = ComposeAttachmentReader::readAttachments(read);
        if (!loaded.failed.empty() || !loaded.tooLarge.empty()) {
            // One bad file stops the whole message, and the error names the first: an unreadable
            // one if there is any, otherwise the first that is too large.
            const auto& bad = loaded.failed.empty() ? loaded.tooLarge.front() : loaded.failed.front();
            sendErrorReply(QLatin1String(errorName), QStringLiteral("Corvane couldn't attach ") + QString::fromStdString(bad) +
                                                         QStringLiteral("."));
            return;
        }
        for (const auto& attachment : loaded.loaded) attachments.push_back(*attachment);
    }
    answerLater([this, request = std::move(request), paths = std::move(paths), attachments = std::move(attachments),
                 sendNow]() mutable {
        return intents_.newMessage(std::move(request), std::move(paths), std::move(attachments), sendNow);
    });
}

QVariantList IntentsService::SearchMail(const QString& query, int limit) {
    // The refusal has already been sent as an error reply, so this empty list doesn't reach the
    // caller.
    if (!mayReadMail()) return {};
    answerLater([this, query = query.toStdString(), limit] { return intents_.searchMail(query, limit); });
    return {};
}

void IntentsService::ArchiveMessage(const QString& id) {
    if (!mayReadMail()) return;
    answerLater([this, id = id.toStdString()] { return intents_.archive(id); });
}

void IntentsService::StarMessage(const QString& id, bool starred) {
    if (!mayReadMail()) return;
    answerLater([this, id = id.toStdString(), starred] { return intents_.star(id, starred); });
}

void IntentsService::SnoozeMessage(const QString& id, qlonglong untilSeconds) {
    if (!mayReadMail()) return;
    answerLater([this, id = id.toStdString(), until = dateFromSecondsSince1970(static_cast<double>(untilSeconds))] {
        return intents_.snooze(id, until);
    });
}

qlonglong IntentsService::UnreadCount(const QString& accountID) {
    if (!mayReadMail()) return 0;
    std::optional<std::string> account;
    // An empty ID leaves `account` unset, which asks for the count over all accounts.
    if (!accountID.isEmpty()) account = accountID.toStdString();
    answerLater([this, account] { return intents_.unreadCount(account); });
    return 0;
}

void IntentsService::CheckMail() {
    // Runs without the permission check, as its reply carries no mail.
    answerLater([this] { return intents_.checkMail(); });
}

QVariantList IntentsService::Messages(const QStringList& ids) {
    if (!mayReadMail()) return {};
    answerLater([this, ids = stdStrings(ids)] { return intents_.messages(ids); });
    return {};
}

QVariantList IntentsService::MatchingMessages(const QString& text) {
    if (!mayReadMail()) return {};
    answerLater([this, text = text.toStdString()] { return intents_.matchingMessages(text); });
    return {};
}

QVariantList IntentsService::SuggestedMessages() {
    if (!mayReadMail()) return {};
    answerLater([this] { return intents_.suggestedMessages(); });
    return {};
}

QVariantList IntentsService::Accounts(const QStringList& ids) {
    if (!mayReadMail()) return {};
    std::optional<std::vector<std::string>> wanted;
    // An empty list stays std::nullopt, so that it means every account and not a request for none.
    if (!ids.isEmpty()) wanted = stdStrings(ids);
    answerLater([this, wanted] { return intents_.accounts(wanted); });
    return {};
}

}  // namespace corvane
