/*
 * Serves the activity log to a view and passes the person's actions on to the host. Each read of
 * the rows asks the host for its current log, so the state kept here is just the filter, the ids
 * being undone and the copied flag. A change to any of these, or one the host reports, ends in the
 * single changed signal, which makes bound properties be read again.
 */
#include "AIAccess/qt/AIActivityLog.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

#include <asio/co_spawn.hpp>

#include "AIAccess/core/MCPHost.h"

namespace corvane {

namespace {

QString logText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Cuts to whole milliseconds, the unit QDateTime takes: 1,999,999 microseconds become 1999. The
// text is local time in the default locale's short form.
std::string shortDate(Date date) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(millis), QLocale::ShortFormat).toStdString();
}

}  // namespace

AIActivityLog::AIActivityLog(MCPHost& host, asio::any_io_executor main, QObject* parent)
    : QObject(parent), host_(host), main_(std::move(main)) {
    host.onChange([this] { Q_EMIT changed(); });
}

QString AIActivityLog::title() const { return logText(MCPActivityView::title); }

QStringList AIActivityLog::filters() const {
    using F = MCPActivityView::Filter;
    QStringList titles;
    // setFilter() casts its number straight to the enum, so this order has to match the enum's
    // values for a list position to pick the right filter.
    for (const F filter : {F::changes, F::refusals, F::all}) titles << logText(MCPActivityView::filterTitle(filter));
    return titles;
}

void AIActivityLog::setFilter(int filter) {
    // Setting the current filter again sends no signal, so a two-way binding settles.
    if (filter < 0 || filter > 2 || filter == this->filter()) return;
    filter_ = static_cast<MCPActivityView::Filter>(filter);
    Q_EMIT changed();
}

QVariantList AIActivityLog::rows() const {
    QVariantList rows;
    for (const auto& row : MCPActivityView::rows(host_.activity(), filter_, shortDate)) {
        // canUndo stays true while an undo runs and undoEnabled turns false, so a view can keep
        // the button but grey it out.
        rows.append(QVariantMap{{"id", QString::fromStdString(row.id.string())},
                                {"symbol", QString::fromStdString(row.symbol)},
                                {"alarming", row.alarming},
                                {"outcome", QString::fromStdString(row.outcomeLabel)},
                                {"summary", QString::fromStdString(row.summary)},
                                {"struck", row.struck},
                                {"detail", QString::fromStdString(row.detail)},
                                {"clientKey", QString::fromStdString(row.clientKey)},
                                {"canUndo", row.canUndo},
                                {"undoEnabled", row.canUndo && !undoing_.contains(row.id)},
                                {"undone", row.undone}});
    }
    return rows;
}

// Looks at the whole log, so it can be true while the chosen filter leaves no rows.
bool AIActivityLog::hasEntries() const { return !host_.activity().entries().empty(); }

QString AIActivityLog::copyTitle() const { return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy Log"); }

void AIActivityLog::reset() {
    filter_ = MCPActivityView::Filter::changes;
    undoing_.clear();
    copied_ = false;
    Q_EMIT changed();
}

void AIActivityLog::undo(const QString& id) {
    const auto entry = Uuid::parse(id.toStdString());
    // The insert is also the guard: a second undo of an id still in the set stops here, as does
    // text that is no valid id.
    if (!entry || !undoing_.insert(*entry).second) return;
    Q_EMIT changed();
    QPointer<AIActivityLog> self(this);
    // The handler runs on main_ after success or failure, and frees the id either way. The log may
    // be destroyed before then, hence the QPointer check.
    asio::co_spawn(main_, host_.undo(*entry), [self, id = *entry](std::exception_ptr) {
        if (!self) return;
        self->undoing_.erase(id);
        Q_EMIT self->changed();
    });
}

// Sends no signal itself; a redraw depends on the host calling the callback registered in the
// constructor.
void AIActivityLog::clear() { host_.clearActivity(); }

void AIActivityLog::copy() {
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromStdString(host_.activity().tsvExport()));
    }
    // Stays set until reset(), with no timer to take it back.
    copied_ = true;
    Q_EMIT changed();
}

}  // namespace corvane
