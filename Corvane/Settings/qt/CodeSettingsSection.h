#pragma once
// The Privacy pane's "Verification Codes" section: where codes go, when they may show, how long a
// copied code stays on the clipboard, sign-in links and the read mark on copy. Each control
// writes the whole record at once; a value never stored reads as its default. No notch app
// answers on this system, so its choice is not offered (a stored one reads as the card).
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Triage/CodeSettings.h"

namespace corvane {

class DefaultsDomain;

class CodeSettingsSection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList surfaceChoices READ surfaceChoices CONSTANT)
    Q_PROPERTY(int surfaceIndex READ surfaceIndex NOTIFY changed)
    // Everything below the picker shows while codes are on.
    Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY changed)
    // The offered delays, and a stored one that isn't among them last, so it still shows.
    Q_PROPERTY(QStringList clearChoices READ clearChoices NOTIFY changed)
    Q_PROPERTY(int clearIndex READ clearIndex NOTIFY changed)
    Q_PROPERTY(QStringList linksChoices READ linksChoices CONSTANT)
    Q_PROPERTY(int linksIndex READ linksIndex NOTIFY changed)
    Q_PROPERTY(QString footer READ footer CONSTANT)
public:
    explicit CodeSettingsSection(std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);

    QStringList surfaceChoices() const;
    int surfaceIndex() const;
    bool detailsShown() const;
    QStringList clearChoices() const;
    int clearIndex() const;
    QStringList linksChoices() const;
    int linksIndex() const;
    QString footer() const;

    Q_INVOKABLE void chooseSurface(int index);
    Q_INVOKABLE void chooseClear(int index);
    Q_INVOKABLE void chooseLinks(int index);
    // fromScreenedSenders, duringQuietHours, forAccountsWithNotificationsOff,
    // digitsInNotifications, markReadOnCopy.
    Q_INVOKABLE bool flag(const QString& key) const;
    Q_INVOKABLE void setFlag(const QString& key, bool on);

Q_SIGNALS:
    void changed();

private:
    CodeSettings read() const;
    void write(const CodeSettings& settings);

    std::shared_ptr<DefaultsDomain> defaults_;
};

}  // namespace corvane
