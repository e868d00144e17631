#pragma once
// Adding and editing accounts: the set-up request the main window's account sheet follows, the
// add-account wizard, the account forms of the settings window and of the sheet, the send-as
// addresses, Microsoft sign-in for both, and the certificates trusted for local servers.
#include <memory>
#include <optional>
#include <string>

#include "Kit/qt/AccountSetupRequest.h"
#include "Settings/qt/AccountFormModel.h"
#include "Settings/qt/IdentitiesEditorModel.h"
#include "Settings/qt/MicrosoftSignInService.h"
#include "Settings/qt/SetupWizardModel.h"
#include "Settings/qt/TrustedCertificatesModel.h"

class QQmlEngine;

namespace corvane {

class AppStore;
class DefaultsDomain;
class TLSPinStore;

struct AccountSetupWiring {
    AccountSetupWiring(AppStore& store, const std::shared_ptr<DefaultsDomain>& defaults);
    ~AccountSetupWiring();
    AccountSetupWiring(const AccountSetupWiring&) = delete;
    AccountSetupWiring& operator=(const AccountSetupWiring&) = delete;

    // The views' names for these, and the sheet opening for the request and clearing it on close.
    void bind(QQmlEngine& engine);
    // Once the store exists: the set-up request follows it, and the sheets and panes use the
    // store's trusted certificates.
    void attach(AppStore& store);

    AccountSetupRequest setup;
    MicrosoftSignInService microsoftSignIn;
    SetupWizardModel setupWizard;
    // The settings window's accounts pane and the main window's account sheet each have their own
    // form, as each shows its own sheet.
    AccountFormModel accountForm;
    AccountFormModel accountSheetForm;
    // The send-as addresses of the account selected in the accounts pane.
    IdentitiesEditorModel identitiesEditor;
    TrustedCertificatesModel trustedCertificates;

private:
    static std::optional<MailAccount> storedAccount(AppStore& store, const Uuid& id);
    static std::optional<std::string> addAccount(AppStore& store, const MailAccount& account,
                                                 std::optional<std::string> secret);
    AccountFormModel::Services formServices(AppStore& store);

    std::shared_ptr<TLSPinStore> pins_;
};

}  // namespace corvane
