#pragma once
// Views built in a real engine over a real store, with the kit's look installed as the app sets it
// up: a store with its inbox selected and showing the given messages, and the small queries the
// view tests make of the visual tree.
#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {

class ViewsOverStore : public testing::StoreHarness {
protected:
    MailAccount account = testing::makeAccount("work@example.test");

    MailStore& inboxShowing(std::vector<MessageSummary> messages) {
        test::qtApp();
        auto& shown = startShowingInbox(account, std::move(messages));
        object = std::make_unique<StoreObject>(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &shown));
        themes = std::make_unique<TandrelThemeStore>(*defaults);
        desktop = std::make_unique<DesktopAppearance>(QDBusConnection(QStringLiteral("no-bus")));
        theme = std::make_unique<KitTheme>(*themes, *desktop);
        engine = std::make_unique<QQmlEngine>();
        KitTheme::install(*engine, *theme);
        return shown;
    }

    std::unique_ptr<StoreObject> object;
    std::unique_ptr<TandrelThemeStore> themes;
    std::unique_ptr<DesktopAppearance> desktop;
    std::unique_ptr<KitTheme> theme;
    std::unique_ptr<QQmlEngine> engine;
};

// The shown item named `name` in the visual tree under `root` (a Repeater's items are not its
// QObject children).
inline QQuickItem* shownInTree(QQuickItem* root, const QString& name) {
    for (auto* child : root->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = shownInTree(child, name)) return found;
    }
    return nullptr;
}

// A left click in the middle of `item`.
inline void clickItem(QQuickWindow& window, QQuickItem* item) {
    const auto centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
}

}  // namespace corvane
