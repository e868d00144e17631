#pragma once
// The "AI Apps" settings section's model for its view: the host's state as properties, changed
// whenever the host publishes.
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AIAccess/core/MCPClientConsentList.h"
#include "AIAccess/core/MCPSettingsSection.h"

namespace corvane {

class AIAppsSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString switchLabel READ switchLabel CONSTANT)
    Q_PROPERTY(QString switchDetail READ switchDetail CONSTANT)
    Q_PROPERTY(bool accessEnabled READ accessEnabled NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool killSwitchEnabled READ killSwitchEnabled NOTIFY changed)
    Q_PROPERTY(QString killSwitchTitle READ killSwitchTitle CONSTANT)
    Q_PROPERTY(QString killSwitchHelp READ killSwitchHelp CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString confirmMessage READ confirmMessage CONSTANT)
    Q_PROPERTY(QString confirmButton READ confirmButton CONSTANT)
    Q_PROPERTY(QStringList setupApps READ setupApps CONSTANT)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY changed)
    Q_PROPERTY(QString pasteHint READ pasteHint NOTIFY changed)
    Q_PROPERTY(QString installHint READ installHint CONSTANT)
    // One map per tool: name, title, description, asksEachTime, on.
    Q_PROPERTY(QVariantList tools READ tools NOTIFY changed)
    // One map per account (none for fewer than two): id, email, on.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
    // One map per remembered app, most recent first: key, displayName, connected, nameOnly,
    // unsignedBadge, hasSwitch, allowed, expanded, status, trust, path, callsItself, scopes (title, detail,
    // granted, enabled).
    Q_PROPERTY(QVariantList clients READ clients NOTIFY changed)
    // The Security pane's AI Apps summary.
    Q_PROPERTY(int approvedCount READ approvedCount NOTIFY changed)
    Q_PROPERTY(QString killSwitchLine READ killSwitchLine NOTIFY changed)

public:
    struct Services {
        // The store's accounts in order: id and address.
        std::function<std::vector<std::pair<Uuid, std::string>>()> accounts;
        // The bridge executable the setup texts name.
        std::filesystem::path bridge;
        std::filesystem::path home;
    };

    AIAppsSettings(MCPHost& host, Services services, QObject* parent = nullptr);

    QString title() const;
    QString switchLabel() const;
    QString switchDetail() const;
    bool accessEnabled() const { return section_.accessEnabled(); }
    QString problem() const;
    bool killSwitchEnabled() const { return section_.killSwitchEnabled(); }
    QString killSwitchTitle() const;
    QString killSwitchHelp() const;
    QString confirmTitle() const;
    QString confirmMessage() const;
    QString confirmButton() const;

    Q_INVOKABLE void setAccessEnabled(bool on) { section_.setAccessEnabled(on); }
    Q_INVOKABLE void engageKillSwitch() { section_.engageKillSwitch(); }

    QStringList setupApps() const;
    QString copyTitle() const;
    QString pasteHint() const;
    QString installHint() const;
    QVariantList tools() const;
    QVariantList accounts() const;
    QVariantList clients() const;
    int approvedCount() const { return static_cast<int>(section_.approvedCount()); }
    QString killSwitchLine() const;

    // Puts the chosen app's setup on the clipboard; "Copied" and the hint stay 8 seconds.
    Q_INVOKABLE void copySetup(int index);
    Q_INVOKABLE void setTool(const QString& name, bool on);
    Q_INVOKABLE void setAccount(const QString& id, bool on);
    Q_INVOKABLE void setClientAllowed(const QString& key, bool allowed);
    Q_INVOKABLE void setClientScope(const QString& key, int scope, bool granted);
    Q_INVOKABLE void forgetClient(const QString& key);
    // Which apps' details are open; kept here so that they stay open while the list redraws.
    Q_INVOKABLE void setClientExpanded(const QString& key, bool open);

Q_SIGNALS:
    void changed();

private:
    MCPSettingsSection section_;
    MCPClientConsentList clientList_;
    Services services_;
    std::set<std::string> expanded_;
};

}  // namespace corvane
