#include "Kit/qt/AccountSetupRequest.h"

#include "Support/Text.h"

namespace corvane {

QString AccountSetupRequest::trimmedBlanksAndTabs(const QString& text) {
    const auto utf8 = text.toStdString();
    const auto trimmed = text::trimWhitespace(utf8);
    return QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

QString AccountSetupRequest::providerText() const {
    return presetID_.isEmpty() ? QString() : QStringLiteral("Provider: ") + presetID_;
}

void AccountSetupRequest::setShowAccountSetup(bool show) {
    if (show == show_) return;
    show_ = show;
    Q_EMIT changed();
}

void AccountSetupRequest::start(const QString& presetID, const QString& address) {
    address_ = trimmedBlanksAndTabs(address);
    presetID_ = presetID;
    show_ = true;
    Q_EMIT changed();
}

void AccountSetupRequest::dismiss() {
    show_ = false;
    address_.clear();
    presetID_.clear();
    Q_EMIT changed();
}

}  // namespace corvane
