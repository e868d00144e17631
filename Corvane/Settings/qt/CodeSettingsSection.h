#pragma once
// The Privacy pane's "Verification Codes" section: where codes go, when they may show, how long a
// copied code stays on the clipboard, sign-in links and the read mark on copy. Each control
// writes the whole record at once; a value never stored reads as its default. While codes go to
// the notch app, a row shows the state of the link to it.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Codes/BridgeMessage.h"
#include "Triage/CodeSettings.h"

namespace corvane {

class DefaultsDomain;
class NotchBridge;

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
    // The "Pellory" row, while codes go to the notch app: the link's state, and what the link is.
    Q_PROPERTY(bool notchShown READ notchShown NOTIFY changed)
    Q_PROPERTY(QString notchStatus READ notchStatus NOTIFY changed)
    Q_PROPERTY(QString notchHelp READ notchHelp CONSTANT)
public:
    // Without a notch bridge the notch app counts as not running.
    explicit CodeSettingsSection(std::shared_ptr<DefaultsDomain> defaults, NotchBridge* notch = nullptr,
                                 QObject* parent = nullptr);

    QStringList surfaceChoices() const;
    int surfaceIndex() const;
    bool detailsShown() const;
    QStringList clearChoices() const;
    int clearIndex() const;
    QStringList linksChoices() const;
    int linksIndex() const;
    QString footer() const;
    bool notchShown() const;
    QString notchStatus() const;
    QString notchHelp() const;

    Q_INVOKABLE void chooseSurface(int index);
    Q_INVOKABLE void chooseClear(int index);
    Q_INVOKABLE void chooseLinks(int index);
    // fromScreenedSenders, duringQuietHours, forAccountsWithNotificationsOff,
    // digitsInNotifications, markReadOnCopy.
    Q_INVOKABLE bool flag(const QString& key) const;
    Q_INVOKABLE void setFlag(const QString& key, bool on);
    // The section came into view: the link is asked to connect while the notch app runs, and its
    // state is read half a second later (forgotten when the notch app doesn't run).
    Q_INVOKABLE void sectionShown();

Q_SIGNALS:
    void changed();

private:
    CodeSettings read() const;
    void write(const CodeSettings& settings);

    bool notchRunning() const;

    std::shared_ptr<DefaultsDomain> defaults_;
    NotchBridge* notch_;
    std::optional<BridgeState> notchState_;
};

}  // namespace corvane
