#pragma once
// Stands in for the desktop's widget host: keeps the current timeline entry, asks the provider
// for a new one when the entry's hour is up or the snapshot file changes, and hands every entry
// to the three widget models in the desktop's appearance. Links open through the URL opener.
#include <QColor>
#include <QObject>
#include <QTimer>
#include <memory>

#include "MessageList/InkAppearance.h"
#include "core/SnapshotEntry.h"
#include "core/SnapshotProvider.h"
#include "core/WidgetWording.h"

namespace corvane {

class AccountsWidgetModel;
class InboxWidgetModel;
class SnapshotWatcher;
class URLOpener;
class UnreadWidgetModel;

class WidgetBoard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* unread READ unread CONSTANT)
    Q_PROPERTY(QObject* inbox READ inbox CONSTANT)
    Q_PROPERTY(QObject* accounts READ accounts CONSTANT)
    Q_PROPERTY(QColor paperColor READ paperColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor softTextColor READ softTextColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    WidgetBoard(SnapshotProvider provider, WidgetWording wording, URLOpener& opener, QObject* parent = nullptr);
    ~WidgetBoard() override;

    QObject* unread() const;
    QObject* inbox() const;
    QObject* accounts() const;
    QColor paperColor() const;
    QColor textColor() const;
    QColor softTextColor() const;
    QColor dividerColor() const;
    bool dark() const { return appearance_.isDark(); }
    QString title() const { return QStringLiteral("Corvane Widgets"); }

    // Opens an app link a widget was clicked at.
    Q_INVOKABLE bool open(const QString& link);

    // Builds a new timeline now.
    void reload();
    void setAppearance(InkAppearance appearance);

signals:
    void appearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void followPalette();

    SnapshotProvider provider_;
    WidgetWording wording_;
    URLOpener& opener_;
    InkAppearance appearance_ = InkAppearance::light;
    SnapshotEntry entry_;
    QTimer nextTimeline_;
    std::unique_ptr<SnapshotWatcher> watcher_;
    UnreadWidgetModel* unread_;
    InboxWidgetModel* inbox_;
    AccountsWidgetModel* accounts_;
};

}  // namespace corvane
