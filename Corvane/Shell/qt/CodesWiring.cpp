/*
 * Connects the code centre to its outlets: the centre calls back into the card, the main window
 * and the notch bridge through the surfaces set here, while QML reaches the card and the settings
 * as context properties. The surfaces hold references to the windows and the app lock, so both
 * must outlive this object or the clearing of the surfaces.
 */
#include "Shell/qt/CodesWiring.h"

#include <QQmlContext>
#include <QQmlEngine>

#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"

namespace corvane {

// The link of this system, greeting with this build's version.
static NotchBridgeLink::Setup notchSetup() {
    auto setup = NotchBridge::systemSetup();
    setup.appVersion = CORVANE_VERSION;
    return setup;
}

// The notch member is declared first because codeSettings takes its address.
CodesWiring::CodesWiring(QQmlEngine& engine, const std::shared_ptr<DefaultsDomain>& defaults, AppStore& store,
                         AppWindows& windows, AppLockObject& appLock)
    : notch(store.object().store().environment().main, defaults, notchSetup()),
      codeSettings(defaults, &notch),
      codeCard(store.object().store(), {.makeWindow = [&windows] { return windows.makeCodeCard(); },
                                        .appLocked = [&appLock] { return appLock.isLocked(); }}),
      store_(store) {
    engine.rootContext()->setContextProperty(QStringLiteral("codeSettings"), &codeSettings);
    engine.rootContext()->setContextProperty(QStringLiteral("codeCard"), &codeCard);
    store.object().store().codeCenter().setSurfaces({
        .cardPlaceable = &CodeCardPanel::placeable,
        .appLocked = [&appLock] { return appLock.isLocked(); },
        .showCard = [this](const CodeCenter::Card& card) { codeCard.show(card); },
        .cardsChanged = [this] { codeCard.refresh(); },
        .activate = [&windows] { windows.openMain(); },
        .notch = &notch,
    });
    // Unlocking is ignored, so a card hidden by the lock stays hidden. With codeCard as context,
    // the connection ends when the card is destroyed.
    QObject::connect(&appLock, &AppLockObject::lockChanged, &codeCard, [this](bool locked) {
        if (locked) codeCard.hide();
    });
    QObject::connect(&appLock, &AppLockObject::screenLocked, &codeCard, [this] { codeCard.hide(); });
}

CodesWiring::~CodesWiring() {
    // Runs before the members are destroyed, while the pointers and callbacks held by the centre
    // are still valid.
    if (store_.exists()) store_.object().store().codeCenter().setSurfaces({});
}

}  // namespace corvane
