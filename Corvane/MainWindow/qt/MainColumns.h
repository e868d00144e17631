#pragma once
// QML knows its window, so the column autosave starts without a hosting-window reader
// (HostingWindowReader).
// What the main window's middle and reader columns show, from the store: the Outbox or the
// Screener in place of the list, the bulk panel or the Junk reader in place of the reader; and
// the column widths, kept in the defaults under "CorvaneMainColumns".
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "MainWindow/core/ColumnWidths.h"

namespace corvane {

class DefaultsDomain;
class MailStore;
class StoreObject;
class StoreWatch;
struct MailboxRef;

class MainColumns : public QObject {
    Q_OBJECT
    // "list", "outbox" or "screener".
    Q_PROPERTY(QString middle READ middle NOTIFY changed)
    // "reader", "bulk" or "junk".
    Q_PROPERTY(QString reader READ reader NOTIFY changed)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY widthsChanged)
    Q_PROPERTY(double middleWidth READ middleWidth NOTIFY widthsChanged)
public:
    static constexpr std::string_view widthsKey = "CorvaneMainColumns";

    MainColumns(StoreObject& store, std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);
    ~MainColumns() override;

    static QString middleFor(const std::optional<MailboxRef>& selected);
    QString middle() const;
    QString reader() const;

    double sidebarWidth() const { return widths_.sidebar; }
    double middleWidth() const { return widths_.middle; }
    // The columns' limits in a window `total` wide whose sidebar is `sidebar` wide (0 while
    // hidden): nothing reaches past the window's edge.
    Q_INVOKABLE double sidebarMaximum(double total) const { return ColumnWidths::limits(total, 0).sidebarMaximum; }
    Q_INVOKABLE double middleMaximum(double total, double sidebar) const {
        return ColumnWidths::limits(total, sidebar).middleMaximum;
    }
    Q_INVOKABLE double readerMinimum(double total, double sidebar) const {
        return ColumnWidths::limits(total, sidebar).readerMinimum;
    }
    // The widths after the person dragged a divider; saved when they differ from the kept ones.
    Q_INVOKABLE void saveWidths(double sidebar, double middle);

Q_SIGNALS:
    void changed();
    void widthsChanged();

private:
    MailStore& store_;
    std::shared_ptr<DefaultsDomain> defaults_;
    std::unique_ptr<StoreWatch> watch_;
    ColumnWidths widths_;
};

}  // namespace corvane
