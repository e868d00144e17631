#pragma once
// The settings window's "Muted Conversations" section: every muted conversation, the most
// recently muted first, with the day it was muted and Unmute; it follows the store's mute book.
#include <QString>
#include <QVariantList>

#include "Settings/qt/ListSettingsModel.h"

namespace corvane {

class MutedConversationsModel : public ListSettingsModel {
    Q_OBJECT
    // {id, subject (as stored), title ("(no subject)" for none), date ("Muted …"),
    // unmuteName (the button's accessible name)}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
public:
    explicit MutedConversationsModel(QObject* parent = nullptr);

    QVariantList entries() const;
    Q_INVOKABLE void unmute(const QString& id);
};

}  // namespace corvane
