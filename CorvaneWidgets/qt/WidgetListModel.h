#pragma once
// The base of the three widgets' models: a list of rows (dots or message or account rows) under
// a few widget-wide properties, replaced whole when a new entry or appearance comes in.
#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <string_view>

#include "MessageList/InkAppearance.h"
#include "Support/Date.h"
#include "core/WidgetFamily.h"

namespace corvane {

struct SnapshotEntry;
class WidgetWording;

class WidgetListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool showsNotice READ showsNotice NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText CONSTANT)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(int widgetWidth READ widgetWidth CONSTANT)
    Q_PROPERTY(int widgetHeight READ widgetHeight CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    WidgetListModel(WidgetFamily family, std::string_view title, QList<QByteArray> roles, QObject* parent);

    // Draws the widget anew from a timeline entry.
    virtual void update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                        Date drawingTime) = 0;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const { return title_; }
    bool showsNotice() const { return showsNotice_; }
    QString noticeText() const;
    QString link() const { return link_; }
    int widgetWidth() const { return widgetSize(family_).width; }
    int widgetHeight() const { return widgetSize(family_).height; }
    int count() const { return static_cast<int>(rows_.size()); }
    WidgetFamily family() const { return family_; }

signals:
    void changed();

protected:
    // Replaces every row and the widget-wide values, then says so once.
    void replace(bool showsNotice, const std::string& link, QVector<QVariantMap> rows);

private:
    WidgetFamily family_;
    QString title_;
    QList<QByteArray> roles_;
    bool showsNotice_ = false;
    QString link_;
    QVector<QVariantMap> rows_;
};

}  // namespace corvane
