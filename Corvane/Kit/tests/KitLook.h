#pragma once
// An engine with the kit's look installed as the app sets it up, over defaults of its own: for
// tests that build the kit's items in a real engine without a store.
#include <QDBusConnection>
#include <QQmlEngine>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Platform/DefaultsDomain.h"
#include "QtTestApp.h"
#include "TempDefaults.h"

namespace corvane::test {

struct KitLook {
    TempDefaults temp;
    DefaultsDomain defaults{temp.file};
    TandrelThemeStore store{defaults};
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme{(qtApp(), store), desktop};
    QQmlEngine engine;

    KitLook() { KitTheme::install(engine, theme); }
};

}  // namespace corvane::test
