#pragma once
// The reader's menu items: print (ReaderPrintItems), view (ReaderViewItems) and window
// (ReaderWindowItems).
// The reader's menu commands on the main window's open message or conversation: print and export
// as PDF (carried out by the reader pane, which holds the page), open the selected message in its
// own window, show or hide quoted text, and expand or collapse all messages of the conversation.
#include <functional>
#include <optional>

#include <QObject>
#include <QVariantMap>

#include "Surfaces/ReaderCommand.h"

namespace corvane {

class StoreObject;

class ReaderCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canPrint READ canPrint NOTIFY enabledChanged)
    Q_PROPERTY(bool canToggleQuoted READ canToggleQuoted NOTIFY enabledChanged)
    Q_PROPERTY(bool canExpandAll READ canExpandAll NOTIFY enabledChanged)
    Q_PROPERTY(bool canOpenMessageWindow READ canOpenMessageWindow NOTIFY enabledChanged)
public:
    // `openMessageWindow` opens a message's own window by its route (accountID, mailbox, uid,
    // messageID when known).
    explicit ReaderCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow = {},
                            QObject* parent = nullptr);
    ~ReaderCommands() override;

    // The reader's renderer learnt something new of the open messages (their quotes): every
    // command set looks again.
    static void rendererChanged();

    // The open message, or a message of the open conversation, has its body.
    bool canPrint() const;
    // A message of the open conversation (or the open message) has quoted text.
    bool canToggleQuoted() const;
    // Conversation view is on and the open conversation holds two messages or more.
    bool canExpandAll() const;
    // The selected message can be placed in a window of its own.
    bool canOpenMessageWindow() const;

    Q_INVOKABLE void print();
    Q_INVOKABLE void exportPdf();
    Q_INVOKABLE void toggleQuoted();
    Q_INVOKABLE void expandAll();
    // Leaves the newest message open.
    Q_INVOKABLE void collapseAll();
    // "Open Message in New Window": the selected message in its own window.
    Q_INVOKABLE void openMessageWindow();
    // The view commands by name ("toggleQuoted", "expandAll", "collapseAll"), for the menus that
    // list them: whether one can act now, and acting; an unknown name can't.
    bool can(const QString& command) const;
    void trigger(const QString& command);

Q_SIGNALS:
    void enabledChanged();
    // The reader pane prints or asks where to save.
    void printRequested();
    void exportRequested();

private:
    void perform(std::optional<ReaderCommand> command);

    StoreObject& store_;
    std::function<void(const QVariantMap&)> openMessageWindow_;
};

}  // namespace corvane
