#pragma once
// The Screener page's cards, for the main window's middle column: which body shows, one card per
// waiting sender, and the three decisions and the preview handed to the store. It follows the
// store: a decision's card leaves at the next recomputation, and the toast's Undo brings it back.
#include <memory>

#include <QString>

#include "MainWindow/qt/VariantRowModel.h"

namespace corvane {

class MailStore;

class ScreenerModel : public VariantRowModel {
    Q_OBJECT
    // "off", "waiting" or "nobody".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The main window's title while the page shows: the page's name, its subtitle, the app.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY changed)
    // The store's last toast, shown at the page's foot.
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(QString toastSymbol READ toastSymbol NOTIFY changed)
    Q_PROPERTY(bool toastCanUndo READ toastCanUndo NOTIFY changed)
public:
    explicit ScreenerModel(QObject* parent = nullptr);
    static void registerType();
    ~ScreenerModel() override;

    QString body() const { return body_; }
    QString windowTitle() const;
    QString subtitle() const { return subtitle_; }
    QString toastText() const;
    QString toastSymbol() const;
    bool toastCanUndo() const;

    Q_INVOKABLE void turnOn();
    // `decision` is "allowed", "promotions" or "blocked"; the card is named by its sender's id.
    Q_INVOKABLE void decide(const QString& cardId, const QString& decision);
    // Opens the message in the reader; the page stays.
    Q_INVOKABLE void preview(const QString& messageId);
    Q_INVOKABLE void undoToast();
    Q_INVOKABLE void refresh() override;

Q_SIGNALS:
    void changed();

private:
    QString body_;
    QString subtitle_;
};

}  // namespace corvane
