#pragma once
// The account set-up pieces the wizard and the account form both show, as QML reads them: an
// empty map when the piece is absent.
#include <optional>

#include <QVariantMap>

#include "Settings/core/GoogleAccountLinks.h"
#include "Settings/core/TestAgainButton.h"

namespace corvane::AccountSetupVariants {

// wait (seconds), key (the failure it answers), title, waitingTitle, help, waitingHelp, waitingHint.
QVariantMap testAgain(const std::optional<TestAgainButton>& button, const QString& failureKey);
// appPasswordTitle, appPasswordURL, twoStepTitle, twoStepURL, notes.
QVariantMap googleLinks(const std::optional<GoogleAccountLinks>& links);
// Whether `url` is one of the pages these links offer: only those are opened.
bool offers(const std::optional<GoogleAccountLinks>& links, const QString& url);

}  // namespace corvane::AccountSetupVariants
