#pragma once
// The "AI Apps" settings section's model for its view: the host's state as properties, changed
// whenever the host publishes.
#include <QObject>

#include <memory>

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

public:
    explicit AIAppsSettings(MCPHost& host, QObject* parent = nullptr);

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

Q_SIGNALS:
    void changed();

private:
    MCPSettingsSection section_;
};

}  // namespace corvane
