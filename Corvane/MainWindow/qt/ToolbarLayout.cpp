/*
 * Gives QML a toolbar arrangement that is restored from the defaults on construction. An edit
 * changes the arrangement in memory first; only when that reports success is the list of shown
 * items written back and changed emitted, so a refused edit leaves both the defaults and the views
 * alone.
 */
#include "MainWindow/qt/ToolbarLayout.h"

#include <string>
#include <vector>

#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

QStringList toolbarIDList(const std::vector<std::string>& ids) {
    QStringList list;
    for (const auto& id : ids) list << QString::fromStdString(id);
    return list;
}

}  // namespace

// The arrangement is read through defaults_, so that member has to stay declared before
// arrangement_.
ToolbarLayout::ToolbarLayout(std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)),
      arrangement_(ToolbarArrangement::restored(defaults_->texts(key))) {}

QStringList ToolbarLayout::shown() const { return toolbarIDList(arrangement_.shown()); }

QStringList ToolbarLayout::available() const { return toolbarIDList(arrangement_.available()); }

void ToolbarLayout::add(const QString& id, int position) {
    // A negative position, the default, means the end: with 4 items shown it becomes 4.
    if (arrangement_.add(id.toStdString(), position < 0 ? int(arrangement_.shown().size()) : position)) save();
}

void ToolbarLayout::remove(const QString& id) {
    if (arrangement_.remove(id.toStdString())) save();
}

void ToolbarLayout::move(const QString& id, int position) {
    if (arrangement_.move(id.toStdString(), position)) save();
}

void ToolbarLayout::reset() {
    if (arrangement_.isDefault()) return;
    arrangement_.reset();
    // Back to the default set: later versions' defaults then apply too.
    defaults_->remove(key);
    Q_EMIT changed();
}

void ToolbarLayout::setCustomizing(bool customizing) {
    if (customizing == customizing_) return;
    customizing_ = customizing;
    Q_EMIT customizingChanged();
}

void ToolbarLayout::save() {
    defaults_->set(key, arrangement_.shown());
    Q_EMIT changed();
}

}  // namespace corvane
