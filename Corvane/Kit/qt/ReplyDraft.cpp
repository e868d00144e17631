#include "Kit/qt/ReplyDraft.h"

#include <QStringList>

#include "Accounts/MailAccount.h"
#include "Compose/AccountIdentities.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/OpenMessage.h"

namespace corvane::ReplyDraft {

namespace {

QString prefixed(const std::string& subject, const QString& prefix) {
    const auto text = QString::fromStdString(subject);
    return text.startsWith(prefix, Qt::CaseInsensitive) ? text : prefix + text;
}

QString body(const OpenMessage& message) { return message.parsed ? QString::fromStdString(message.parsed->plainText()) : QString(); }

QString quoted(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (auto& line : lines) line.prepend(QStringLiteral("> "));
    return lines.join(u'\n');
}

// The account and the identity that answers, as the compose window reads them.
void addSender(QVariantMap& fields, const OpenMessage& message, const std::optional<MailAccount>& account) {
    if (!account) return;
    fields.insert(QStringLiteral("accountID"), QString::fromStdString(account->id.string()));
    if (!message.parsed) return;
    const auto identity = AccountIdentities::replyIdentity(*account, *message.parsed, std::nullopt);
    if (identity.email != account->email) fields.insert(QStringLiteral("identityEmail"), QString::fromStdString(identity.email));
}

}  // namespace

QVariantMap reply(const OpenMessage& message, bool all, const std::optional<MailAccount>& account) {
    const auto& summary = message.summary;
    QStringList to;
    for (const auto& address : summary.from) to << QString::fromStdString(address.displayString());
    QStringList cc;
    if (all) {
        const auto own = account ? QString::fromStdString(account->email) : QString();
        for (const auto* list : {&summary.to, &summary.cc})
            for (const auto& address : *list) {
                const auto email = QString::fromStdString(address.email);
                if (email.compare(own, Qt::CaseInsensitive) != 0) cc << QString::fromStdString(address.displayString());
            }
    }
    QStringList references;
    for (const auto& reference :
         summary.references ? summary.references->vector() : std::vector<std::string>{})
        references << QString::fromStdString(reference);
    if (summary.messageID) references << QString::fromStdString(*summary.messageID);
    QVariantMap fields{
        {"to", to.join(QStringLiteral(", "))},
        {"cc", cc.join(QStringLiteral(", "))},
        {"subject", prefixed(summary.subject, QStringLiteral("Re: "))},
        {"body", QStringLiteral("\n\n") + quoted(body(message))},
        {"inReplyTo", QString::fromStdString(summary.messageID.value_or(""))},
        {"references", references},
        {"replyMailbox", QString::fromStdString(summary.mailbox)},
        {"replyUID", summary.uid},
    };
    addSender(fields, message, account);
    return fields;
}

QVariantMap forward(const OpenMessage& message, const std::optional<MailAccount>& account) {
    QVariantMap fields{
        {"subject", prefixed(message.summary.subject, QStringLiteral("Fwd: "))},
        {"body", QStringLiteral("\n\n---------- Forwarded message ----------\n") + body(message)},
    };
    addSender(fields, message, account);
    return fields;
}

}  // namespace corvane::ReplyDraft
