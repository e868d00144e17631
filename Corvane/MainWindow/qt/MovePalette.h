#pragma once
// The move-to-folder palette, shown while the store holds a move (or copy) request: the folders
// on offer narrowed by the typed text, the highlighted row, and the move on Return or a click.
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "MainWindow/core/PaletteCursor.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;
struct FolderChoice;

class MovePalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "folder", or "plus.square.on.square" for a copy.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    // Each row: id, name, subtitle, symbol, tooltip, and header (the section it opens, or empty).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // What stands in place of the rows when none are shown.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
public:
    explicit MovePalette(StoreObject& store, QObject* parent = nullptr);
    ~MovePalette() override;

    bool shown() const;
    QString symbol() const;
    QString placeholder() const;
    QString accessibleName() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int index() const { return cursor_.index; }
    QVariantList rows() const;
    QString emptyText() const;
    // The folders shown for the typed text, best first.
    std::vector<FolderChoice> shownChoices() const;

    Q_INVOKABLE void move(int delta);
    // Moves (or copies) to the highlighted folder; nothing while no row is highlighted.
    Q_INVOKABLE void commit();
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    void follow();

    MailStore& store_;
    std::unique_ptr<StoreWatch> watch_;
    std::optional<Uuid> requestID_;
    QString query_;
    PaletteCursor cursor_;
};

}  // namespace corvane
