#pragma once
// The certificate trust sheet as QML binds it, for whichever sheet ran the connection test (the
// wizard or the account form): it follows the test's report, adds the certificate to the pins when
// the person trusts it, and then hands back to the sheet to test again.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Protocols/TLSCertificateReport.h"

namespace corvane {

class CertificateTrustSheet;
class TLSPinStore;

class CertificateTrustModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool certificateShown READ certificateShown NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateTitle READ certificateTitle NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateExplanation READ certificateExplanation NOTIFY certificateChanged)
    // Each row: label, value.
    Q_PROPERTY(QVariantList certificateDetails READ certificateDetails NOTIFY certificateChanged)
    Q_PROPERTY(bool certificateTrustable READ certificateTrustable NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateGuidance READ certificateGuidance NOTIFY certificateChanged)
    Q_PROPERTY(
        bool certificateChecked READ certificateChecked WRITE setCertificateChecked NOTIFY certificateChanged)
    Q_PROPERTY(bool certificateTrustEnabled READ certificateTrustEnabled NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateError READ certificateError NOTIFY certificateChanged)
public:
    struct Hooks {
        // The certificate is pinned: the sheet that ran the test clears its report and tests again.
        std::function<void()> trusted = [] {};
        // The person closed the sheet without trusting.
        std::function<void()> dismissed = [] {};
        std::function<void(const QString&)> copyText = [](const QString&) {};
    };

    explicit CertificateTrustModel(Hooks hooks, QObject* parent = nullptr);
    ~CertificateTrustModel() override;

    // The pins the sheet adds to; none: no certificate can be trusted.
    void setPins(std::shared_ptr<TLSPinStore> pins) { pins_ = std::move(pins); }
    // The report the last test left (none: the sheet closes). The same report keeps the sheet as is.
    void follow(const std::optional<TLSCertificateReport>& report);

    bool certificateShown() const { return static_cast<bool>(sheet_); }
    QString certificateTitle() const;
    QString certificateExplanation() const;
    QVariantList certificateDetails() const;
    bool certificateTrustable() const;
    QString certificateGuidance() const;
    bool certificateChecked() const;
    void setCertificateChecked(bool on);
    bool certificateTrustEnabled() const;
    QString certificateError() const;
    Q_INVOKABLE void trustCertificate();
    Q_INVOKABLE void closeCertificate();
    Q_INVOKABLE void copyFingerprint();

Q_SIGNALS:
    void certificateChanged();

private:
    Hooks hooks_;
    std::shared_ptr<TLSPinStore> pins_;
    std::unique_ptr<CertificateTrustSheet> sheet_;
};

}  // namespace corvane
