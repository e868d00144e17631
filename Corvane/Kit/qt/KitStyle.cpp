/*
 * Selects the kit's style by name for Qt Quick Controls, then reads the name back, as setStyle
 * itself returns no result.
 */
#include "Kit/qt/KitStyle.h"

#include <QDebug>
#include <QQuickStyle>

namespace corvane {

const char* const KitStyle::name = "CorvaneStyle";

void KitStyle::install() {
    const QString style = QString::fromLatin1(name);
    if (QQuickStyle::name() == style) return;
    QQuickStyle::setStyle(style);
    if (QQuickStyle::name() != style)
        qWarning().noquote() << "the controls keep the style" << QQuickStyle::name() << "and read markup";
}

}  // namespace corvane
