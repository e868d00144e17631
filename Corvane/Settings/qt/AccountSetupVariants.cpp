/*
 * Flattens what the form offers into maps QML can read, empty when there is nothing to offer, and
 * tells whether an address is among the offered links.
 */
#include "Settings/qt/AccountSetupVariants.h"

#include <QStringList>

namespace corvane::AccountSetupVariants {

namespace {

QString setupText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QVariantMap testAgain(const std::optional<TestAgainButton>& button, const QString& failureKey) {
    if (!button) return {};
    // key carries the failure text given by the caller, next to the button's own texts.
    return {{"wait", button->waitSeconds},       {"key", failureKey},
            {"title", setupText(button->title)}, {"waitingTitle", setupText(button->waitingTitle)},
            {"help", setupText(button->help)},   {"waitingHelp", setupText(button->waitingHelp)},
            {"waitingHint", setupText(button->waitingHint)}};
}

QVariantMap googleLinks(const std::optional<GoogleAccountLinks>& links) {
    if (!links) return {};
    QStringList notes;
    for (const auto& note : links->notes) notes << setupText(note);
    return {{"appPasswordTitle", setupText(links->appPasswordTitle)},
            {"appPasswordURL", setupText(links->appPasswordURL)},
            {"twoStepTitle", setupText(links->twoStepTitle)},
            {"twoStepURL", setupText(links->twoStepURL)},
            {"notes", notes}};
}

bool offers(const std::optional<GoogleAccountLinks>& links, const QString& url) {
    const std::string text = url.toStdString();
    // links is tested first, as the comparisons read through it. They are exact: an offered
    // address with one more slash at its end does not match.
    return links && (text == links->appPasswordURL || text == links->twoStepURL);
}

}  // namespace corvane::AccountSetupVariants
