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
#include "MainWindow/qt/PaletteRowsModel.h"
#include "MessageList/CommandCatalogue.h"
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
    // Each row: id, title, subtitle, spoken (its name for a screen reader), shortcut,
    // spokenShortcut, symbol, and header (the section it opens, or empty).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The same rows as a model whose row items stay in place from one keystroke to the next.
    Q_PROPERTY(QObject* rowModel READ rowModel CONSTANT)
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

    // Every command on offer now, in catalogue order: the undo of the toast, what acts on the
    // selection and its sender, writing, places, Profiles, accounts, folders and the app's switches.
    std::vector<Entry> entries() const;
    // The rows for the typed text over the catalogue as last built: the search row first when
    // something is typed, then at most 40 ranked commands.
    std::vector<CommandItem> results() const;

    bool shown() const;
    QVariantList rows() const;
    QObject* rowModel() { return &rowModel_; }
    QString emptyText() const;
    QString footer() const;

    // Closes the palette and runs the highlighted row once the close is through.
    void submit() override;
    void close() override;

private:
    int rowCount() const override;
    QString spokenRow(int row) const override;
    void queryEdited() override;
    void follow();
    // Ranks the catalogue for the typed text and lays out the rows.
    void rank();
    QString trimmedQuery() const;
    // The typed text's search in plain words, for the search row's second line.
    std::optional<std::string> searchSummary(const std::string& trimmed) const;

    MailStore& store_;
    KeymapStore& keymaps_;
    MainToolbar& toolbar_;
    Services services_;
    std::unique_ptr<StoreWatch> watch_;
    bool wasShown_ = false;
    // The catalogue as it stood at the last change of the store, and the rows for the typed text.
    std::vector<Entry> entries_;
    // Their items, folded for the ranking on every keystroke.
    CommandCatalogue catalogue_;
    std::vector<CommandItem> results_;
    PaletteRowsModel rowModel_;
};

}  // namespace corvane
