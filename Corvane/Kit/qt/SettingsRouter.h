#pragma once
// How any screen asks the settings window to open at a pane or at one setting: it sets a request,
// then opens the window; the window takes the request (at once when it is open, else when it
// shows) and clears it. A second request before the first was taken replaces it.
#include <optional>

#include <QObject>
#include <QUuid>

#include "Kit/core/SettingID.h"

namespace corvane {

class SettingsRouter : public QObject {
    Q_OBJECT
public:
    struct Request {
        QUuid id;  // fresh for every request, so two requests for the same place still differ
        SettingsPane pane = SettingsPane::general;
        std::optional<SettingID> setting;
        friend bool operator==(const Request&, const Request&) = default;
    };

    // The one router of the process, made on first use and never released.
    static SettingsRouter& shared();

    const std::optional<Request>& request() const { return request_; }
    void setRequest(std::optional<Request> request);
    // A new request with a fresh id.
    void requestPlace(SettingsPane pane, std::optional<SettingID> setting = std::nullopt);
    // The same for QML, by raw values; an unknown pane is ignored, an unknown setting left out.
    Q_INVOKABLE void open(const QString& pane, const QString& setting = {});

Q_SIGNALS:
    void requestChanged();

private:
    std::optional<Request> request_;
};

}  // namespace corvane
