// corvane-ctl: the running app's intents from a terminal or a script, over the session bus.
//
//   corvane-ctl unread [ACCOUNT-ID]      unread mail in the inboxes (all accounts, or one)
//   corvane-ctl check                    check every account for new mail
//   corvane-ctl accounts                 ID, address and name of each account
//   corvane-ctl search QUERY [LIMIT]     matching messages, newest first (1 to 200, default 20)
//   corvane-ctl archive MESSAGE-ID       MESSAGE-ID as search prints it
//   corvane-ctl star MESSAGE-ID [off]
//   corvane-ctl snooze MESSAGE-ID WHEN   WHEN in seconds since 1970 or as 2026-12-31T09:00
//   corvane-ctl new [--to ADDRESS]... [--subject TEXT] [--body TEXT] [--attach FILE]... [--send]
//   corvane-ctl compose                  a new message whose body is the text on standard input
//
// Everything but check, compose and new without --send answers only once "Let scripts read and
// send mail" is on in Corvane's Settings › Privacy. Exits 0 on success, 1 with the app's reason on
// standard error.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kCallTimeoutMs = 60'000;  // the app waits up to 10 s for its store, a server step up to 15 s

int usage() {
    std::cerr << "usage: corvane-ctl unread [ACCOUNT-ID] | check | accounts | search QUERY [LIMIT] |\n"
                 "       archive MESSAGE-ID | star MESSAGE-ID [off] | snooze MESSAGE-ID WHEN |\n"
                 "       new [--to ADDRESS]... [--subject TEXT] [--body TEXT] [--attach FILE]... [--send] | compose\n";
    return 2;
}

// One field on one line: what comes from mail never breaks the output's columns.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return text;
}

std::optional<QList<QVariant>> call(const QString& method, const QList<QVariant>& arguments) {
    auto message = QDBusMessage::createMethodCall(QStringLiteral("app.tandrel.corvane"),
                                                  QStringLiteral("/app/tandrel/corvane/Intents"),
                                                  QStringLiteral("app.tandrel.corvane.Intents"), method);
    message.setArguments(arguments);
    // The session bus could start the app for the call (its entry is D-Bus activatable); a script's
    // question doesn't open the whole app.
    message.setAutoStartService(false);
    const auto answer = QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            std::cerr << "corvane-ctl: Corvane isn't running.\n";
        else
            std::cerr << "corvane-ctl: " << answer.errorMessage().toStdString() << "\n";
        return std::nullopt;
    }
    return answer.arguments();
}

QList<QVariant> rows(const QList<QVariant>& answer) {
    if (answer.isEmpty()) return {};
    return qdbus_cast<QVariantList>(answer.first());
}

void printMessages(const QList<QVariant>& answer) {
    QTextStream out(stdout);
    for (const auto& row : rows(answer)) {
        const auto fields = qdbus_cast<QVariantList>(row);
        if (fields.size() < 5) continue;
        const auto date = QDateTime::fromSecsSinceEpoch(fields[3].toLongLong()).toString(Qt::ISODate);
        out << fields[0].toString() << '\t' << date << '\t' << (fields[4].toBool() ? "unread" : "read") << '\t'
            << oneLine(fields[2].toString()) << '\t' << oneLine(fields[1].toString()) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    QTextStream out(stdout);

    if (command == QLatin1String("unread")) {
        const auto answer = call(QStringLiteral("UnreadCount"), {args.value(0)});
        if (!answer) return 1;
        out << (answer->isEmpty() ? 0 : answer->first().toLongLong()) << '\n';
        return 0;
    }
    if (command == QLatin1String("check")) return call(QStringLiteral("CheckMail"), {}) ? 0 : 1;
    if (command == QLatin1String("accounts")) {
        const auto answer = call(QStringLiteral("Accounts"), {QStringList()});
        if (!answer) return 1;
        for (const auto& row : rows(*answer)) {
            const auto fields = qdbus_cast<QVariantList>(row);
            if (fields.size() >= 3)
                out << fields[0].toString() << '\t' << oneLine(fields[1].toString()) << '\t' << oneLine(fields[2].toString())
                    << '\n';
        }
        return 0;
    }
    if (command == QLatin1String("search")) {
        if (args.isEmpty()) return usage();
        bool ok = true;
        const int limit = args.size() > 1 ? args[1].toInt(&ok) : 20;
        if (!ok) return usage();
        const auto answer = call(QStringLiteral("SearchMail"), {args[0], limit});
        if (!answer) return 1;
        printMessages(*answer);
        return 0;
    }
    if (command == QLatin1String("archive")) {
        if (args.size() != 1) return usage();
        return call(QStringLiteral("ArchiveMessage"), {args[0]}) ? 0 : 1;
    }
    if (command == QLatin1String("star")) {
        if (args.isEmpty() || args.size() > 2) return usage();
        return call(QStringLiteral("StarMessage"), {args[0], args.value(1) != QLatin1String("off")}) ? 0 : 1;
    }
    if (command == QLatin1String("snooze")) {
        if (args.size() != 2) return usage();
        bool ok = false;
        qlonglong seconds = args[1].toLongLong(&ok);
        if (!ok) {
            const auto when = QDateTime::fromString(args[1], Qt::ISODate);
            if (!when.isValid()) return usage();
            seconds = when.toSecsSinceEpoch();
        }
        return call(QStringLiteral("SnoozeMessage"), {args[0], seconds}) ? 0 : 1;
    }
    if (command == QLatin1String("new") || command == QLatin1String("compose")) {
        QStringList to, files;
        QString subject, body;
        bool sendNow = false;
        if (command == QLatin1String("compose")) {
            body = QTextStream(stdin).readAll();
        } else {
            for (int i = 0; i < args.size(); ++i) {
                const QString& arg = args[i];
                const bool hasValue = i + 1 < args.size();
                if (arg == QLatin1String("--to") && hasValue) to << args[++i];
                else if (arg == QLatin1String("--subject") && hasValue) subject = args[++i];
                else if (arg == QLatin1String("--body") && hasValue) body = args[++i];
                else if (arg == QLatin1String("--attach") && hasValue) files << QFileInfo(args[++i]).absoluteFilePath();
                else if (arg == QLatin1String("--send")) sendNow = true;
                else return usage();
            }
        }
        return call(QStringLiteral("NewMessage"), {to, subject, body, files, sendNow}) ? 0 : 1;
    }
    return usage();
}
