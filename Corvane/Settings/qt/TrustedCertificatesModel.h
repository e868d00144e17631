#pragma once
// The Security pane's trusted server certificates as QML sees them: the rows the pin store
// publishes and their Remove button, which forgets a pin without asking.
#include <cstddef>
#include <memory>

#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class TLSPinStore;

class TrustedCertificatesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
public:
    explicit TrustedCertificatesModel(QObject* parent = nullptr);
    ~TrustedCertificatesModel() override;

    void setPins(std::shared_ptr<TLSPinStore> pins);

    QVariantList rows() const;
    QString emptyText() const;
    Q_INVOKABLE void remove(const QString& endpoint);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<TLSPinStore> pins_;
    std::size_t token_ = 0;
};

}  // namespace corvane
