/*
 * Builds an alert's choices in one of three ways and flattens them into a map for the view, where
 * a missing default becomes -1.
 */
#include "Kit/qt/AlertChoices.h"

namespace corvane {

AlertChoices AlertChoices::destructive(QStringList buttons, int destructiveCount) {
    AlertChoices choices;
    choices.buttons = std::move(buttons);
    choices.destructiveCount = destructiveCount;
    return choices;
}

AlertChoices AlertChoices::withDefault(QStringList buttons, int destructiveCount) {
    AlertChoices choices = destructive(std::move(buttons), destructiveCount);
    // An empty list keeps no default, so index 0 can't name a button that isn't there.
    if (!choices.buttons.isEmpty()) choices.defaultButton = 0;
    return choices;
}

AlertChoices AlertChoices::notice(QString closeText) {
    AlertChoices choices;
    // No buttons and no default: focusIndex() gives -1, so the keys start on the closing button.
    choices.cancelText = std::move(closeText);
    return choices;
}

int AlertChoices::focusIndex() const { return defaultButton.value_or(-1); }

QVariantMap AlertChoices::toVariant() const {
    return {{QStringLiteral("buttons"), buttons},
            {QStringLiteral("destructiveCount"), destructiveCount},
            {QStringLiteral("defaultIndex"), defaultButton.value_or(-1)},
            {QStringLiteral("focusIndex"), focusIndex()},
            {QStringLiteral("cancelText"), cancelText}};
}

}  // namespace corvane
