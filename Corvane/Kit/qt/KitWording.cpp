#include "Kit/qt/KitWording.h"

#include <QQmlEngine>

#include "Support/LinuxWording.h"

namespace corvane {

void KitWording::install() {
    static KitWording* wording = new KitWording;  // one for the process, shared by every engine
    QQmlEngine::setObjectOwnership(wording, QQmlEngine::CppOwnership);
    qmlRegisterSingletonInstance("Corvane.Kit", 1, 0, "Wording", wording);
}

QString KitWording::localized(const QString& text) const {
    return QString::fromStdString(LinuxWording::localized(text.toStdString()));
}

}  // namespace corvane
