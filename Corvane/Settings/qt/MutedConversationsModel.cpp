/*
 * Turns the store's mute book into maps for QML and lifts a mute by the id those maps carry. The
 * list is built anew on each read, and unmute() looks the id up in the book as it stands then, so
 * an id that has since gone changes nothing.
 */
#include "Settings/qt/MutedConversationsModel.h"

#include <QVariantMap>

#include "Kit/qt/ListDateText.h"
#include "MailStore/core/StoreBooks.h"

namespace corvane {

MutedConversationsModel::MutedConversationsModel(QObject* parent) : ListSettingsModel({StoreGroup::books}, parent) {}

QVariantList MutedConversationsModel::entries() const {
    QVariantList list;
    if (!mailStore()) return list;
    for (const auto& mute : mailStore()->books().muteBook.sortedEntries()) {
        // Kept apart from the title, so the placeholder for an empty subject does not pass for a
        // stored one.
        const QString subject = QString::fromStdString(mute.subject());
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(mute.id())},
                                {QStringLiteral("subject"), subject},
                                {QStringLiteral("title"), subject.isEmpty() ? QStringLiteral("(no subject)") : subject},
                                {QStringLiteral("date"), QStringLiteral("Muted ") + ListDateText::spokenDay(mute.muted)},
                                {QStringLiteral("unmuteName"), QStringLiteral("Unmute ") + subject}});
    }
    return list;
}

void MutedConversationsModel::unmute(const QString& id) {
    if (!mailStore()) return;
    for (const auto& [key, mute] : mailStore()->books().muteBook.entries()) {
        if (QString::fromStdString(mute.id()) != id) continue;
        const MuteEntry chosen = mute;  // unmuting changes the book it lives in
        mailStore()->unmuteConversation(chosen);
        // Leave at once: the loop's iterator may no longer be valid after the book has changed.
        return;
    }
}

}  // namespace corvane
