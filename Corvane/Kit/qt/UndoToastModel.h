#pragma once
// The toast of the last mail action as the window's toast view shows it (its symbol, text, Undo
// and Dismiss). Its Undo is the store's toast undo, the one Edit › Undo and Ctrl+Z run too
// (MailCommands).
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <optional>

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
};

}  // namespace corvane
