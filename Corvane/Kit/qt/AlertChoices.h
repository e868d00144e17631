#pragma once
// An alert's buttons as its model gives them to the view (AlertDialog): their titles in order, how
// many of them from the first delete or move away, the one Return presses, if any, and the text of
// the button that closes it. The keys start on the button Return presses, else on the closing one:
// an alert that can't be undone has no default, so a stray Return or Space (and a screen reader's
// first word) meets Cancel, never the button that deletes.
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

struct AlertChoices {
    QStringList buttons;
    int destructiveCount = 0;
    std::optional<int> defaultButton;
    QString cancelText = QStringLiteral("Cancel");

    // Buttons that can't be taken back: none answers Return.
    static AlertChoices destructive(QStringList buttons, int destructiveCount);
    // Its first button answers Return; `destructiveCount` of them, from the first, delete or move away.
    static AlertChoices withDefault(QStringList buttons, int destructiveCount);
    // Only the button that closes it.
    static AlertChoices notice(QString closeText);

    // The keys' first stop: a button's index, or -1 for the closing button.
    int focusIndex() const;
    // {buttons, destructiveCount, defaultIndex (-1: none), focusIndex, cancelText}, as the view binds it.
    QVariantMap toVariant() const;
};

}  // namespace corvane
