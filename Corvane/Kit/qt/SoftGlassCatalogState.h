#pragma once
// The soft-glass catalogue page as QML binds to it (`SoftGlassCatalogState` of "Corvane.Kit",
// one per page, starting from the initial demo state): its texts, its three values and the
// Hide/Show flip with the curve the panel moves on.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "Kit/core/SoftGlassCatalog.h"

namespace corvane {

class SoftGlassCatalogState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList captions READ captions CONSTANT)
    Q_PROPERTY(QStringList segments READ segments CONSTANT)
    Q_PROPERTY(QVariantMap sample READ sample CONSTANT)
    Q_PROPERTY(QString segment READ segment WRITE setSegment NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY changed)
    Q_PROPERTY(QString transitionButtonTitle READ transitionButtonTitle NOTIFY changed)
    // The curve of the last flip (SoftGlass.curve's form).
    Q_PROPERTY(QVariantMap cardCurve READ cardCurve NOTIFY changed)

public:
    using QObject::QObject;

    QStringList captions() const;
    QStringList segments() const;
    // contactName, contactStatus, timeStamp, notePlaceholder, keycap, cardCount, minimumWidth,
    // minimumHeight.
    QVariantMap sample() const;
    QString segment() const { return QString::fromStdString(state_.segment); }
    void setSegment(const QString& segment);
    QString note() const { return QString::fromStdString(state_.note); }
    void setNote(const QString& note);
    bool showsCard() const { return state_.showsCard; }
    QString transitionButtonTitle() const;
    QVariantMap cardCurve() const { return cardCurve_; }

    Q_INVOKABLE void toggleCard();
    Q_INVOKABLE QString cardTitle(int index) const;
    Q_INVOKABLE double cardDelay(int index) const { return SoftGlassCatalog::cardDelay(index); }
    Q_INVOKABLE QColor background(bool dark) const;

Q_SIGNALS:
    void changed();

private:
    SoftGlassCatalog state_;
    QVariantMap cardCurve_;
};

}  // namespace corvane
