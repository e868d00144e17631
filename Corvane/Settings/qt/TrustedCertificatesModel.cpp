#include "Settings/qt/TrustedCertificatesModel.h"

#include <QVariantMap>

#include "MailStore/core/TLSPinStore.h"
#include "Settings/core/TrustedCertificatesSection.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

QString pinText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TrustedCertificatesModel::TrustedCertificatesModel(QObject* parent) : QObject(parent) {}

TrustedCertificatesModel::~TrustedCertificatesModel() {
    if (pins_) pins_->changed().disconnect(token_);
}

void TrustedCertificatesModel::setPins(std::shared_ptr<TLSPinStore> pins) {
    if (pins_) pins_->changed().disconnect(token_);
    pins_ = std::move(pins);
    if (pins_) token_ = pins_->changed().connect([this] { Q_EMIT changed(); });
    Q_EMIT changed();
}

QVariantList TrustedCertificatesModel::rows() const {
    QVariantList list;
    if (!pins_) return list;
    for (const auto& row : TrustedCertificatesSection::rows(pins_->pins()))
        list << QVariantMap{{"endpoint", pinText(row.endpoint)},
                            {"shortFingerprint", pinText(row.shortFingerprint)},
                            {"fingerprint", pinText(row.fingerprint)},
                            {"removeLabel", pinText(row.removeLabel)}};
    return list;
}

QString TrustedCertificatesModel::emptyText() const {
    return pinText(LinuxWording::localized(TrustedCertificatesSection::emptyText));
}

void TrustedCertificatesModel::remove(const QString& endpoint) {
    if (pins_) pins_->remove(endpoint.toStdString());
}

}  // namespace corvane
