#pragma once
// MessageMenuItems: the body of the "Message" menu, one list that both menu bars draw. Titles,
// keys and enabled states are worked out from the store each time it changes; the commands on
// messages wait for a main window in front, the view check items, the two virtual mailboxes and
// Get New Mail do not.
#include <functional>

#include <QString>

#include "MainWindow/qt/MenuCommandList.h"

namespace corvane {

class MessageMenuItems : public MenuCommandList {
    Q_OBJECT
public:
    struct Services {
        std::function<bool()> canOpenInWindow;
        std::function<void()> openInWindow;
        // The toolbar's command of that identifier, for the commands the toolbar has too.
        std::function<void(const QString&)> toolbarCommand;
        // The reader's own commands on what it has open ("toggleQuoted", "expandAll",
        // "collapseAll"): whether one can act now, and acting. Unset: disabled.
        std::function<bool(const QString&)> canReaderCommand = {};
        std::function<void(const QString&)> readerCommand = {};
    };

    explicit MessageMenuItems(Services services, QObject* parent = nullptr);

    void refresh() override;
    void trigger(const QString& id) override;

private:
    bool canReader(const QString& id) const { return services_.canReaderCommand && services_.canReaderCommand(id); }

    Services services_;
};

}  // namespace corvane
