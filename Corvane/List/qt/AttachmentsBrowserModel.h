#pragma once
// The attachments page for QML: one row per attachment the kind and the filter let through, the
// header's count, the kind menu, the stored layout and which content to show; opening a file
// previews it, showing its message reveals it in the main window and closes the sheet.
#include <QString>
#include <QVariantList>

#include "List/core/AttachmentsBrowser.h"
#include "List/qt/ListPageModel.h"

namespace corvane {

class AttachmentsBrowserModel : public ListPageModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // A kind's raw name, or empty for every kind.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    // "grid" or "list" as stored; any other stored value shows the grid.
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // -1 before the first load.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // "loading", "empty", "noMatch", "list" or "grid".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QVariantList kindMenu READ kindMenu NOTIFY changed)

public:
    enum Role {
        nameRole = Qt::UserRole + 1,
        senderRole,
        dateRole,
        subjectRole,
        symbolRole,
        helpRole,
        accessibleNameRole
    };

    explicit AttachmentsBrowserModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const;
    void setQuery(const QString& query);
    QString kind() const;
    void setKind(const QString& kind);
    QString layout() const;
    void setLayout(const QString& layout);
    bool loaded() const { return browser_.loaded(); }
    int count() const;
    QString content() const;
    QVariantList kindMenu() const;
    const AttachmentsBrowser& browser() const { return browser_; }

    // Quick Look on the row's file, with the other files of its message beside it.
    Q_INVOKABLE void open(int row);
    // The row's message in the main window; the sheet closes.
    Q_INVOKABLE void reveal(int row);
    Q_INVOKABLE void showAll();

Q_SIGNALS:
    void changed();

protected:
    std::function<Apply()> build(std::vector<MessageSummary> messages, Date now) override;
    void storeSet() override;

private:
    void refilter();
    const AttachmentItem* at(int row) const;

    AttachmentsBrowser browser_;
    std::vector<AttachmentItem> visible_;
};

}  // namespace corvane
