#pragma once
// The move-to-folder palette, shown while the store holds a move (or copy) request: the folders
// on offer narrowed by the typed text, the highlighted row, and the move on Return or a click.
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QVariantList>

#include "MainWindow/qt/KeyboardPalette.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;
struct FolderChoice;

class MovePalette : public KeyboardPalette {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "folder", or "plus.square.on.square" for a copy.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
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
    QVariantList rows() const;
    QString emptyText() const;
    // The folders shown for the typed text, best first.
    std::vector<FolderChoice> shownChoices() const;

    // Moves (or copies) to the highlighted folder.
    void submit() override;
    void close() override;

private:
    int rowCount() const override;
    // The folder's name, and where it lies when the row says so.
    QString spokenRow(int row) const override;
    void follow();

    MailStore& store_;
    std::unique_ptr<StoreWatch> watch_;
    std::optional<Uuid> requestID_;
};

}  // namespace corvane
