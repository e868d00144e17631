#pragma once
// MessageMenuItems: the body of the "Message" menu, one list that both menu bars draw. Titles,
// keys and enabled states are worked out from the store each time it changes; the commands on
// messages wait for a main window in front, the view check items, the two virtual mailboxes and
// Get New Mail do not.
#include <functional>

#include <QString>

#include "MainWindow/qt/VariantRowModel.h"

namespace corvane {

class MessageMenuItems : public VariantRowModel {
    Q_OBJECT
    // True while a main window is the window in front.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
public:
    struct Services {
        std::function<bool()> canOpenInWindow;
        std::function<void()> openInWindow;
        // The toolbar's command of that identifier, for the commands the toolbar has too.
        std::function<void(const QString&)> toolbarCommand;
    };

    explicit MessageMenuItems(Services services, QObject* parent = nullptr);

    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);

    void refresh() override;
    // The row's title, and whether it is enabled (false for an identifier not listed).
    Q_INVOKABLE QString title(const QString& id) const;
    Q_INVOKABLE bool isEnabled(const QString& id) const;
    Q_INVOKABLE void trigger(const QString& id);

Q_SIGNALS:
    void windowActiveChanged();

private:
    Services services_;
    bool windowActive_ = false;
};

}  // namespace corvane
