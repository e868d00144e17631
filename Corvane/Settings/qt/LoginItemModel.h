#pragma once
// One autostart entry as the settings rows show it: whether it starts at login, and the text of
// the last failed write or removal. Main thread only; the status is read again on refresh() and
// after every change, since the desktop's own settings may switch the entry off meanwhile.
#include <filesystem>

#include <QObject>
#include <QString>

#include "Platform/LoginItem.h"

namespace corvane {

class LoginItemModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    // `configHome` empty: the user's ($XDG_CONFIG_HOME or ~/.config).
    LoginItemModel(std::filesystem::path helperExecutable, std::filesystem::path configHome = {},
                   QObject* parent = nullptr);

    LoginItem::Status status() const { return status_; }
    // An entry the desktop switched off counts as off.
    bool isEnabled() const { return status_ == LoginItem::Status::enabled; }
    QString error() const { return error_; }
    const LoginItem& item() const { return item_; }

    // Writes (true) or removes (false) the entry; a failure lands in error(), never thrown.
    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    LoginItem item_;
    LoginItem::Status status_;
    QString error_;
};

}  // namespace corvane
