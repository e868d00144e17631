#include "System/core/DesktopSearch.h"

#include "Surfaces/CorvaneLink.h"
#include "System/core/DesktopSearchIndex.h"

namespace corvane {

namespace {

DBusSearchProvider::Handlers handlers(const std::shared_ptr<DesktopSearchIndex>& index, DesktopSearch::Open open) {
    DBusSearchProvider::Handlers h;
    h.search = [index](const std::vector<std::string>& terms) { return index->search(terms); };
    h.narrow = [index](const std::vector<std::string>& previous, const std::vector<std::string>& terms) {
        return index->narrow(previous, terms);
    };
    h.metas = [index](const std::vector<std::string>& identifiers) {
        std::vector<DBusSearchProvider::Meta> out;
        for (auto& meta : index->metas(identifiers))
            out.push_back({std::move(meta.identifier), std::move(meta.name), std::move(meta.description)});
        return out;
    };
    // Only results the index holds are opened: the identifier comes from outside.
    h.activate = [index, open](const std::string& identifier) {
        if (index->metas({identifier}).empty()) return;
        if (auto link = CorvaneLink::fromString(identifier)) open(std::move(link));
    };
    h.launch = [open](const std::vector<std::string>&) { open(std::nullopt); };
    return h;
}

}  // namespace

DesktopSearch::DesktopSearch(std::shared_ptr<DesktopSearchIndex> index, Open open, std::string name, std::string path)
    : index_(index), provider_(std::move(name), std::move(path), handlers(index, std::move(open))) {}

}  // namespace corvane
