/*
 * Binds the desktop's search provider calls to the index: searches, narrowings and metas are read
 * from it, and a picked result is parsed into an app link for the open callback. The handlers hold
 * the index and the lock flag through shared pointers, so a change of the flag reaches them at
 * their next call.
 */
#include "System/core/DesktopSearch.h"

#include "Surfaces/CorvaneLink.h"
#include "System/core/DesktopSearchIndex.h"

namespace corvane {

namespace {

DBusSearchProvider::Handlers handlers(const std::shared_ptr<DesktopSearchIndex>& index, DesktopSearch::Open open,
                                      const std::shared_ptr<std::atomic<bool>>& locked) {
    DBusSearchProvider::Handlers h;
    h.search = [index, locked](const std::vector<std::string>& terms) {
        return *locked ? std::vector<std::string>{} : index->search(terms);
    };
    h.narrow = [index, locked](const std::vector<std::string>& previous, const std::vector<std::string>& terms) {
        return *locked ? std::vector<std::string>{} : index->narrow(previous, terms);
    };
    h.metas = [index, locked](const std::vector<std::string>& identifiers) {
        std::vector<DBusSearchProvider::Meta> out;
        if (*locked) return out;
        for (auto& meta : index->metas(identifiers))
            out.push_back({std::move(meta.identifier), std::move(meta.name), std::move(meta.description)});
        return out;
    };
    // Only results the index holds are opened: the identifier comes from outside.
    h.activate = [index, open, locked](const std::string& identifier) {
        if (*locked || index->metas({identifier}).empty()) return;
        if (auto link = CorvaneLink::fromString(identifier)) open(std::move(link));
    };
    // Launching passes no link and reads nothing from the index, so it runs while locked too.
    h.launch = [open](const std::vector<std::string>&) { open(std::nullopt); };
    return h;
}

}  // namespace

// Members are built in declaration order, so locked_ exists before the handlers copy it. The index
// pointer is copied into index_, not moved, because handlers still reads the parameter afterwards.
DesktopSearch::DesktopSearch(std::shared_ptr<DesktopSearchIndex> index, Open open, std::string name, std::string path,
                             bool locked)
    : index_(index),
      locked_(std::make_shared<std::atomic<bool>>(locked)),
      provider_(std::move(name), std::move(path), handlers(index, std::move(open), locked_)) {}

}  // namespace corvane
