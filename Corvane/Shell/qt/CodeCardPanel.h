#pragma once
// It is the card's model (CodeCardModel) too.
// The floating code card: a frameless tool window that stays on top, shown on the screen under
// the pointer just below its top edge, taking no focus when it shows and the focus when clicked
// (Escape dismisses, Return copies or opens). It hides by itself 20 s after it showed, or 5 s
// after the pointer left it, and at once when the screen or the app locks. It is also the model
// the card and the tray panel's codes read; the code centre decides what it holds.
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include "MailStore/core/CodeCenter.h"

class QQuickWindow;

namespace corvane {

class MailStore;

class CodeCardPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged)
    Q_PROPERTY(bool isLink READ isLink NOTIFY cardChanged)
    Q_PROPERTY(QString sender READ sender NOTIFY cardChanged)
    Q_PROPERTY(QString accountName READ accountName NOTIFY cardChanged)
    Q_PROPERTY(int colorIndex READ colorIndex NOTIFY cardChanged)
    Q_PROPERTY(QString display READ display NOTIFY cardChanged)
    Q_PROPERTY(QString linkHost READ linkHost NOTIFY cardChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY cardChanged)
    Q_PROPERTY(QString badge READ badge NOTIFY cardChanged)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY cardChanged)
    Q_PROPERTY(QString countdown READ countdown NOTIFY ticked)
    Q_PROPERTY(QString countdownLabel READ countdownLabel NOTIFY ticked)
    // The tray panel's codes, newest first: {id, sender, display, symbol, colorIndex, button}.
    Q_PROPERTY(QVariantList trayRows READ trayRows NOTIFY cardsChanged)
public:
    static constexpr int width = 320;
    static constexpr int height = 92;
    static constexpr int topGap = 12;

    struct Services {
        std::function<QQuickWindow*()> makeWindow;
        std::function<bool()> appLocked;
    };

    CodeCardPanel(MailStore& store, Services services, QObject* parent = nullptr);
    ~CodeCardPanel() override;

    // The desktop can place such a window (not on Wayland, where the code goes to a notice).
    static bool placeable();

    void show(const CodeCenter::Card& card);
    // The centre's cards changed: the card on screen follows, or the panel hides.
    void refresh();
    void hide();
    void setScreenLocked(bool locked);
    bool shown() const;

    bool hasCard() const { return card_.has_value(); }
    bool isLink() const;
    QString sender() const;
    QString accountName() const;
    int colorIndex() const;
    QString display() const;
    QString linkHost() const;
    QString buttonTitle() const;
    QString badge() const;
    QString spokenLabel() const;
    QString countdown() const;
    QString countdownLabel() const;
    QVariantList trayRows() const;

    // Copy for a code, Open for a link.
    Q_INVOKABLE void primary();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void hovered(bool inside);
    // A click on the card: it takes the keyboard from here on.
    Q_INVOKABLE void takeFocus();
    // The tray panel's Copy or Open for one card.
    Q_INVOKABLE void trayAction(const QString& id);

Q_SIGNALS:
    void cardChanged();
    void cardsChanged();
    void ticked();

private:
    void place();

    MailStore& store_;
    Services services_;
    QPointer<QQuickWindow> window_;
    std::optional<CodeCenter::Card> card_;
    bool copied_ = false;
    bool screenLocked_ = false;
    QTimer clock_;
    QTimer collapse_;
};

}  // namespace corvane
