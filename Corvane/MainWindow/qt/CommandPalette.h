#pragma once
// The command palette, shown while the store's showCommandBar is set: the window's commands,
// places and Profiles ranked against the typed text, with a first row that searches all mail
// for it; Return or a click closes the palette and then runs the chosen row.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QVariantList>

#include "MainWindow/qt/KeyboardPalette.h"
#include "MessageList/CommandItem.h"

namespace corvane {

class KeymapStore;
class MailStore;
class MainToolbar;
class StoreObject;
class StoreWatch;

class CommandPalette : public KeyboardPalette {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Each row: id, title, subtitle, shortcut, symbol, and header (the section it opens, or empty).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // "<preset> keys".
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
public:
    struct Entry {
        CommandItem item;
        std::function<void()> run;
    };
    struct Services {
        std::function<void()> openSettings;
        std::function<void()> showShortcuts;
    };
    static constexpr std::size_t rankedLimit = 40;

    CommandPalette(StoreObject& store, KeymapStore& keymaps, MainToolbar& toolbar, Services services,
                   QObject* parent = nullptr);
    ~CommandPalette() override;

    // Every command on offer now, in catalogue order.
    std::vector<Entry> entries() const;
    // The rows for the typed text: the search row first when something is typed, then at most 40
    // ranked commands.
    std::vector<CommandItem> results() const;

    bool shown() const;
    QVariantList rows() const;
    QString emptyText() const;
    QString footer() const;

    // Closes the palette and runs the highlighted row once the close is through.
    void submit() override;
    void close() override;

private:
    int rowCount() const override;
    void follow();
    QString trimmedQuery() const;

    MailStore& store_;
    KeymapStore& keymaps_;
    MainToolbar& toolbar_;
    Services services_;
    std::unique_ptr<StoreWatch> watch_;
    bool wasShown_ = false;
};

}  // namespace corvane
