#pragma once
// The platform's wording for fixed texts written in QML, as the singleton `Wording` of
// "Corvane.Kit": `Wording.localized("Quick Look")` says what this desktop calls it. Only for the
// app's own fixed texts, never for mail, server or file text.
#include <QObject>
#include <QString>

namespace corvane {

class KitWording : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Makes one instance the singleton `Wording` of "Corvane.Kit" for every engine.
    static void install();

    Q_INVOKABLE QString localized(const QString& text) const;
};

}  // namespace corvane
