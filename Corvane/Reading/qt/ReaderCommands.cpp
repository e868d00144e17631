#include "Reading/qt/ReaderCommands.h"

#include <algorithm>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderThreadState.h"
#include "Reading/qt/ReaderModel.h"

namespace corvane {

namespace {

// The messages a command acts on: the conversation when it is shown as one, else the open message.
std::vector<OpenMessage> commandTargets(MailStore& store, bool forQuotes) {
    const auto& thread = store.openThread();
    if (forQuotes ? !thread.empty() : store.conversationView() && thread.size() >= 2) return thread;
    if (store.openMessage()) return {*store.openMessage()};
    return {};
}

}  // namespace

ReaderCommands::ReaderCommands(StoreObject& store, QObject* parent) : QObject(parent), store_(store) {
    connect(&store_, &StoreObject::readerChanged, this, &ReaderCommands::enabledChanged);
}

bool ReaderCommands::canPrint() const {
    auto& store = store_.store();
    if (store.openMessage() && store.openMessage()->parsed) return true;
    const auto& thread = store.openThread();
    return std::any_of(thread.begin(), thread.end(), [](const OpenMessage& message) { return message.parsed != nullptr; });
}

bool ReaderCommands::canToggleQuoted() const {
    return ReaderModel::renderer().hasQuotedText(commandTargets(store_.store(), true));
}

bool ReaderCommands::canExpandAll() const {
    return store_.store().conversationView() && store_.store().openThread().size() >= 2;
}

void ReaderCommands::print() {
    if (canPrint()) Q_EMIT printRequested();
}

void ReaderCommands::exportPdf() {
    if (canPrint()) Q_EMIT exportRequested();
}

void ReaderCommands::toggleQuoted() {
    if (canToggleQuoted()) ReaderModel::renderer().toggleQuotes(commandTargets(store_.store(), false));
}

void ReaderCommands::expandAll() {
    if (!canExpandAll()) return;
    ReaderThreadState::shared().expandAll();
    ReaderModel::reloadAll();
}

void ReaderCommands::collapseAll() {
    if (!canExpandAll()) return;
    ReaderThreadState::shared().collapseAll();
    ReaderModel::reloadAll();
}

}  // namespace corvane
