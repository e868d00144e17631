/*
 * Offers the reader's commands with a test for each of whether it can act now, and repeats that
 * test before acting. Printing and exporting only emit a signal for others to carry out, while the
 * rest go through perform() to the shared thread state. Changes of the store's reader or
 * selection, and of the shared renderer, make every set announce that its answers may differ.
 */
#include "Reading/qt/ReaderCommands.h"

#include <algorithm>
#include <vector>

#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderThreadState.h"
#include "Reading/qt/ReaderModel.h"

namespace corvane {

namespace {

// Holds plain pointers without owning them: the constructor adds each set and the destructor must
// remove it, or rendererChanged() would call into a destroyed object.
std::vector<ReaderCommands*>& liveReaderCommands() {
    static std::vector<ReaderCommands*> sets;
    return sets;
}

}  // namespace

ReaderCommands::ReaderCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow,
                               QObject* parent)
    : QObject(parent), store_(store), openMessageWindow_(std::move(openMessageWindow)) {
    connect(&store_, &StoreObject::readerChanged, this, &ReaderCommands::enabledChanged);
    connect(&store_, &StoreObject::selectionChanged, this, &ReaderCommands::enabledChanged);
    liveReaderCommands().push_back(this);
}

ReaderCommands::~ReaderCommands() { std::erase(liveReaderCommands(), this); }

void ReaderCommands::rendererChanged() {
    for (auto* commands : liveReaderCommands()) Q_EMIT commands->enabledChanged();
}

// One message with a body is enough, so a conversation can be printed while others in it are still
// without theirs.
bool ReaderCommands::canPrint() const {
    auto& store = store_.store();
    if (store.openMessage() && store.openMessage()->parsed) return true;
    const auto& thread = store.openThread();
    return std::any_of(thread.begin(), thread.end(), [](const OpenMessage& message) { return message.parsed != nullptr; });
}

bool ReaderCommands::canToggleQuoted() const {
    return ReaderThreadState::canPerform(ReaderCommand::toggleQuoted, store_.store(), ReaderModel::renderer());
}

bool ReaderCommands::canExpandAll() const {
    return ReaderThreadState::canPerform(ReaderCommand::expandAll, store_.store(), ReaderModel::renderer());
}

// No command value stands for opening the window, here as in perform().
bool ReaderCommands::canOpenMessageWindow() const {
    return ReaderThreadState::canPerform(std::nullopt, store_.store(), ReaderModel::renderer());
}

void ReaderCommands::print() {
    if (canPrint()) Q_EMIT printRequested();
}

void ReaderCommands::exportPdf() {
    if (canPrint()) Q_EMIT exportRequested();
}

void ReaderCommands::perform(std::optional<ReaderCommand> command) {
    auto& mail = store_.store();
    ReaderThreadState::perform(command, mail, ReaderModel::renderer(), [this](const MessageRoute& route) {
        // The callback is optional and defaults to empty; calling an empty std::function would
        // throw.
        if (openMessageWindow_) openMessageWindow_(MessageRouteMap::of(route));
    });
}

void ReaderCommands::toggleQuoted() {
    if (canToggleQuoted()) perform(ReaderCommand::toggleQuoted);
}

void ReaderCommands::expandAll() {
    if (canExpandAll()) perform(ReaderCommand::expandAll);
}

// Shares its condition with expandAll(), so it does not depend on whether anything is expanded at
// the moment.
void ReaderCommands::collapseAll() {
    if (canExpandAll()) perform(ReaderCommand::collapseAll);
}

void ReaderCommands::openMessageWindow() {
    if (canOpenMessageWindow()) perform(std::nullopt);
}

bool ReaderCommands::can(const QString& command) const {
    if (command == QLatin1String("toggleQuoted")) return canToggleQuoted();
    if (command == QLatin1String("expandAll") || command == QLatin1String("collapseAll")) return canExpandAll();
    return false;
}

// Each branch goes through the public method, which tests its own condition, so a caller need not
// ask can() first. An unknown name does nothing.
void ReaderCommands::trigger(const QString& command) {
    if (command == QLatin1String("toggleQuoted")) toggleQuoted();
    else if (command == QLatin1String("expandAll")) expandAll();
    else if (command == QLatin1String("collapseAll")) collapseAll();
}

}  // namespace corvane
