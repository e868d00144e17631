/*
 * Builds the account set-up models and hands them their ports as callbacks into the store, so the
 * models never hold the store themselves. The callbacks look the store up when they run, not when
 * they are made, which lets construction come before the store is opened. After that, bind gives
 * the models to QML and links the set-up request to the wizard and the sheet's form, and attach
 * supplies what only an existing store has: the request's source and the pinned certificates. The
 * wizard and both forms share one Microsoft sign-in service.
 */
#include "Shell/qt/AccountSetupWiring.h"

#include <utility>

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include "Kit/qt/StartedPrograms.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/TLSPinStore.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Shell/qt/AppStore.h"

namespace corvane {

// Searches the store's current list by id and returns a copy, so a caller may keep it while the
// list changes. An id that is no longer in the list gives nullopt.
std::optional<MailAccount> AccountSetupWiring::storedAccount(AppStore& store, const Uuid& id) {
    for (const MailAccount& account : store.object().store().accounts())
        if (account.id == id) return account;
    return std::nullopt;
}

// The result is the error, not the success: nullopt means the account was added, and a string is
// the description of why it was not.
std::optional<std::string> AccountSetupWiring::addAccount(AppStore& store, const MailAccount& account,
                                                          std::optional<std::string> secret) {
    auto added = store.object().store().addAccount(account, std::move(secret));
    if (added) return std::nullopt;
    return added.error().description;
}

// Callbacks hold the AppStore by reference and `this` by pointer, so the AppStore must outlive
// this object, and this object must stay where it was built. The sign-in service is declared ahead
// of the wizard and the forms, so it is made before them and destroyed after them. The wizard's
// pins stay null until attach.
AccountSetupWiring::AccountSetupWiring(AppStore& store, const std::shared_ptr<DefaultsDomain>& defaults)
    : microsoftSignIn([&store] { return store.object().store().environment().main; },
                      [&store] { return store.object().store().environment().clock; }),
      setupWizard({
          .main = [&store] { return store.object().store().environment().main; },
          .accountCount = [&store] { return store.object().store().accounts().size(); },
          .addAccount = [&store](const MailAccount& account, std::optional<std::string> secret) {
              return addAccount(store, account, std::move(secret));
          },
          .screenerEnabled = [&store] { return store.object().store().books().screenerBook.isEnabled(); },
          .transport = defaultTransportFactory,
          .lookup = {},
          .openURL = [](const QString& url) { StartedPrograms::openUrl(QUrl(url, QUrl::StrictMode)); },
          .pins = nullptr,
          .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
          .signInWithMicrosoft = [this](std::string hint, MicrosoftSignInService::Reply reply) {
              microsoftSignIn.start(std::move(hint), std::move(reply));
          },
          .microsoftSignInAvailable = [] { return MicrosoftSignInService::available(); },
          .cancelSignIn = [this] { microsoftSignIn.cancel(); },
      }),
      accountForm(formServices(store)),
      accountSheetForm(formServices(store)),
      identitiesEditor({
          .account = [&store](const Uuid& id) { return storedAccount(store, id); },
          .ports = {
              .setIdentities = [&store](std::vector<MailIdentity> list, const Uuid& id) {
                  store.object().store().setIdentities(std::move(list), id);
              },
              .setSignature = [&store](std::optional<std::string> text, const Uuid& id) {
                  store.object().store().setSignature(text, id);
              },
              .flushPendingSave = [&store] {
                  // Saves only when a signature change is still waiting, so a flush with nothing
                  // pending writes nothing.
                  if (store.object().store().signatureSavePending()) (void)store.object().store().saveAccountsNow();
              },
              .writeRemember = [defaults](bool on) { (void)defaults->set(PreferenceAccessors::rememberIdentityKey, on); },
              .done = [] {},
          },
          .readRemember = [defaults] { return defaults->boolean(PreferenceAccessors::rememberIdentityKey).value_or(false); },
      }) {}

AccountSetupWiring::~AccountSetupWiring() = default;

// Called once for each form while the members are still being initialised, so it may only store
// `this` in callbacks, not use a later member here.
AccountFormModel::Services AccountSetupWiring::formServices(AppStore& store) {
    return AccountFormModel::Services{
        .main = [&store] { return store.object().store().environment().main; },
        .accountCount = [&store] { return store.object().store().accounts().size(); },
        .account = [&store](const Uuid& id) { return storedAccount(store, id); },
        .storeColor = [&store](const Uuid& id) { return store.object().store().colorIndex(id); },
        .passwordState = [&store](const Uuid& id) -> std::optional<PasswordState> {
            const auto& states = store.object().store().passwordStates();
            const auto found = states.find(id);
            // An account without a recorded state gives nullopt, which the form can tell apart
            // from any real state.
            return found == states.end() ? std::nullopt : std::optional<PasswordState>(found->second);
        },
        .storedSecret = [&store](const Uuid& id) { return store.object().store().passwords().value(id); },
        .storedCredentials = [&store](const Uuid& id) { return store.object().store().credentials(id); },
        .addAccount = [&store](const MailAccount& account, std::optional<std::string> secret) {
            return addAccount(store, account, std::move(secret));
        },
        .signInWithMicrosoft = [this](std::string hint, MicrosoftSignInService::Reply reply) {
            microsoftSignIn.start(std::move(hint), std::move(reply));
        },
        .microsoftSignInAvailable = [] { return MicrosoftSignInService::available(); },
        .cancelSignIn = [this] { microsoftSignIn.cancel(); },
        .transport = defaultTransportFactory,
        .openURL = [](const QString& url) { StartedPrograms::openUrl(QUrl(url, QUrl::StrictMode)); },
        .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
        .storedBadge = [&store](const Uuid& id) { return store.object().store().profileCenter().book().badge(id); },
        .storeBadge = [&store](const Uuid& id, const AccountBadge& badge) {
            // The badge and id are captured by value, so the change does not depend on the
            // caller's references.
            store.object().store().profileCenter().update([badge, id](ProfileBook& book) { book.setBadge(badge, id); });
        },
    };
}

void AccountSetupWiring::bind(QQmlEngine& engine) {
    auto* context = engine.rootContext();
    // The context keeps plain pointers to these members, so this object has to outlive the engine;
    // the app's run declares it before the engine for that reason.
    context->setContextProperty(QStringLiteral("accountSetup"), &setup);
    context->setContextProperty(QStringLiteral("setupWizard"), &setupWizard);
    context->setContextProperty(QStringLiteral("accountForm"), &accountForm);
    context->setContextProperty(QStringLiteral("accountSheetForm"), &accountSheetForm);
    context->setContextProperty(QStringLiteral("identitiesEditor"), &identitiesEditor);
    context->setContextProperty(QStringLiteral("trustedCertificates"), &trustedCertificates);
    // The main window's account sheet: the account form for the account the request edits, else the
    // wizard. Closing either clears the request.
    QObject::connect(&setup, &AccountSetupRequest::changed, &setupWizard, [this] {
        // A change that arrives while either sheet is open is ignored, so a second request neither
        // replaces what the person is filling in nor opens the other sheet over it.
        if (!setup.showAccountSetup() || setupWizard.shown() || accountSheetForm.shown()) return;
        if (setup.editingAccount()) {
            accountSheetForm.edit(setup.editingAccountID());
            // An account that is gone by now has no form to show.
            if (!accountSheetForm.shown()) setup.dismiss();
        } else {
            setupWizard.open(setup.setupPresetID(), setup.pendingSetupAddress());
        }
    });
    QObject::connect(&setupWizard, &SetupWizardModel::shownChanged, &setup, [this] {
        // The signal comes on opening as well as closing; without this test, opening the wizard
        // would dismiss the very request that opened it.
        if (!setupWizard.shown()) setup.dismiss();
    });
    QObject::connect(&accountSheetForm, &AccountFormModel::shownChanged, &setup, [this] {
        if (!accountSheetForm.shown()) setup.dismiss();
    });
}

void AccountSetupWiring::attach(AppStore& store) {
    setup.attach(store.object().store());
    // Shared ownership keeps the pins alive alongside the models, and the four models get the same
    // object, so a certificate pinned through one is seen by the others.
    pins_ = store.object().store().trustedCertificates();
    setupWizard.setPins(pins_);
    accountForm.setPins(pins_);
    accountSheetForm.setPins(pins_);
    trustedCertificates.setPins(pins_);
}

}  // namespace corvane
