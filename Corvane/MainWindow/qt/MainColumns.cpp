/*
 * Tells the main window which view its middle and reader columns show, worked out from the store
 * at each read, and keeps the dragged widths. A store watch raises changed for the views, while
 * saveWidths raises widthsChanged for the widths.
 */
#include "MainWindow/qt/MainColumns.h"

#include "Accounts/MailboxRef.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/StoreWatch.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

// `defaults` must not be null, since the saved widths are read through it in the initializer list.
// That read uses the member, not the moved-from parameter, so defaults_ has to stay declared
// before widths_.
MainColumns::MainColumns(StoreObject& store, std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), store_(store.store()), defaults_(std::move(defaults)),
      widths_(ColumnWidths::decoded(defaults_->texts(widthsKey))) {
    watch_ = std::make_unique<StoreWatch>(
        store_, std::initializer_list<StoreGroup>{StoreGroup::selection, StoreGroup::messages, StoreGroup::mailboxes,
                                                  StoreGroup::requests, StoreGroup::settings},
        [this] { Q_EMIT changed(); });
}

MainColumns::~MainColumns() = default;

QString MainColumns::middleFor(const std::optional<MailboxRef>& selected) {
    if (selected && *selected == MailboxRef::screener()) return QStringLiteral("screener");
    if (selected && *selected == MailboxRef::outbox()) return QStringLiteral("outbox");
    return QStringLiteral("list");
}

QString MainColumns::middle() const { return middleFor(store_.selectedMailbox()); }

QString MainColumns::reader() const {
    // The bulk panel only while the ticks still name listed conversations; stale ticks show the
    // ordinary reader.
    if (!store_.bulkSelection().empty() && !store_.selectedThreads(store_.listRows()).empty())
        return QStringLiteral("bulk");
    // Asked after the ticks, so a live bulk selection inside Junk still shows the bulk panel.
    if (store_.selectedMessageIsInJunk()) return QStringLiteral("junk");
    return QStringLiteral("reader");
}

void MainColumns::saveWidths(double sidebar, double middle) {
    // Clamped before the comparison, so a drag past a limit that ends at the kept widths writes
    // nothing.
    const auto widths = ColumnWidths{sidebar, middle}.clamped();
    if (widths == widths_) return;
    widths_ = widths;
    defaults_->set(widthsKey, widths_.encoded());
    Q_EMIT widthsChanged();
}

}  // namespace corvane
