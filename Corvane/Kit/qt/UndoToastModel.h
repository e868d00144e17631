#pragma once
// The toast of the last mail action as the window's toast view shows it (its symbol, text, Undo
// and Dismiss), and the window's undo stack that holds its undo while it shows, so that the
// window's Undo command runs the same undo as the toast's button.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <optional>

#include "Kit/qt/ToastUndoRegistrar.h"

namespace corvane {

class MailStore;
class StoreObject;

class UndoToastModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // The key the person's key map binds to undo ("Z"), for the Undo button's tooltip.
    Q_PROPERTY(QString undoKey READ undoKey WRITE setUndoKey NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString toastID READ toastID NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(QString undoTooltip READ undoTooltip NOTIFY changed)
    // "Undo Archive" while the toast can be undone, else empty: the window's Undo item.
    Q_PROPERTY(QString undoTitle READ undoTitle NOTIFY changed)
    Q_PROPERTY(QObject* undoStack READ undoStack CONSTANT)

public:
    explicit UndoToastModel(QObject* parent = nullptr);
    ~UndoToastModel() override;

    QObject* store() const;
    void setStore(QObject* store);
    // For tests, which hold the store itself.
    void setMailStore(MailStore* store);

    QString undoKey() const { return undoKey_; }
    void setUndoKey(const QString& key);
    bool shown() const;
    QString toastID() const;
    QString text() const;
    QString symbol() const;
    bool canUndo() const;
    QString undoTooltip() const;
    QString undoTitle() const;
    QObject* undoStack() { return &stack_; }
    QUndoStack& stack() { return stack_; }

    // The toast's Undo, and its close button.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    void follow();
    void disconnectStore();

    QPointer<StoreObject> storeObject_;
    MailStore* store_ = nullptr;
    std::optional<std::size_t> token_;
    QString undoKey_;
    QUndoStack stack_;
    ToastUndoRegistrar registrar_;
};

}  // namespace corvane
