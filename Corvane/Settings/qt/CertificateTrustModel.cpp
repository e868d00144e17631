#include "Settings/qt/CertificateTrustModel.h"

#include <chrono>
#include <set>
#include <string>

#include <QPointer>
#include <QVariantMap>

#include "MailStore/core/TLSPinStore.h"
#include "Settings/core/CertificateTrustSheet.h"

namespace corvane {

namespace {

QString trustText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CertificateTrustModel::CertificateTrustModel(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {}

CertificateTrustModel::~CertificateTrustModel() = default;

void CertificateTrustModel::follow(const std::optional<TLSCertificateReport>& report) {
    if (!report) {
        if (!sheet_) return;
        sheet_.reset();
        Q_EMIT certificateChanged();
        return;
    }
    if (sheet_ && sheet_->report() == *report) return;
    const auto pinned = pins_ ? pins_->pinnedFingerprints(*report) : std::set<std::string>{};
    sheet_ = std::make_unique<CertificateTrustSheet>(*report, pinned);
    Q_EMIT certificateChanged();
}

QString CertificateTrustModel::certificateTitle() const {
    return sheet_ ? trustText(sheet_->title()) : QString();
}
QString CertificateTrustModel::certificateExplanation() const {
    return sheet_ ? trustText(sheet_->explanation(corvane::currentDate())) : QString();
}
QVariantList CertificateTrustModel::certificateDetails() const {
    QVariantList rows;
    if (!sheet_) return rows;
    for (const auto& [label, value] : sheet_->details()) {
        QVariantMap row;
        row.insert(QStringLiteral("label"), trustText(label));
        row.insert(QStringLiteral("value"), trustText(value));
        rows.push_back(row);
    }
    return rows;
}
bool CertificateTrustModel::certificateTrustable() const { return sheet_ && pins_ && sheet_->trustable(); }
QString CertificateTrustModel::certificateGuidance() const {
    return sheet_ ? trustText(sheet_->guidance()) : QString();
}
bool CertificateTrustModel::certificateChecked() const { return sheet_ && sheet_->checked; }
void CertificateTrustModel::setCertificateChecked(bool on) {
    if (!sheet_ || sheet_->checked == on) return;
    sheet_->checked = on;
    Q_EMIT certificateChanged();
}
bool CertificateTrustModel::certificateTrustEnabled() const {
    return certificateTrustable() && sheet_->trustEnabled();
}
QString CertificateTrustModel::certificateError() const {
    return sheet_ && sheet_->error ? trustText(*sheet_->error) : QString();
}

void CertificateTrustModel::trustCertificate() {
    if (!certificateTrustEnabled()) return;
    sheet_->saving = true;
    Q_EMIT certificateChanged();
    QPointer<CertificateTrustModel> self(this);
    const TLSCertificateReport report = sheet_->report();
    pins_->trust(report, [self, report](std::optional<std::string> error) {
        if (!self || !self->sheet_ || !(self->sheet_->report() == report)) return;
        self->sheet_->saving = false;
        if (error) {
            self->sheet_->error = std::move(error);
            Q_EMIT self->certificateChanged();
            return;
        }
        self->hooks_.trusted();
    });
}

void CertificateTrustModel::closeCertificate() {
    if (sheet_) hooks_.dismissed();
}

void CertificateTrustModel::copyFingerprint() {
    if (sheet_) hooks_.copyText(trustText(sheet_->groupedFingerprint()));
}

}  // namespace corvane
