#pragma once
// The app's main menu commands beyond the window menus: getting new mail, refreshing the list,
// opening the open message in its own window, and the reader's zoom; each with its enabled state.
#include <functional>

#include <QObject>
#include <QVariantMap>

namespace corvane {

class StoreObject;

class MailCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canGetNewMail READ canGetNewMail NOTIFY enabledChanged)
    Q_PROPERTY(bool canOpenMessageWindow READ canOpenMessageWindow NOTIFY enabledChanged)
    Q_PROPERTY(double readerZoom READ readerZoom NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomChanged)
public:
    static constexpr double kMinimumZoom = 0.5;
    static constexpr double kMaximumZoom = 3.0;
    static constexpr double kZoomStep = 0.1;

    // `openMessageWindow` gives the selected message its own window, by its route (accountID,
    // mailbox, uid, messageID when known).
    MailCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow,
                 QObject* parent = nullptr);

    bool canGetNewMail() const;
    bool canOpenMessageWindow() const;
    double readerZoom() const { return zoom_; }
    bool canZoomIn() const { return zoom_ < kMaximumZoom - 1e-9; }
    bool canZoomOut() const { return zoom_ > kMinimumZoom + 1e-9; }

    Q_INVOKABLE void getNewMail();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openMessageWindow();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void actualSize();

Q_SIGNALS:
    void enabledChanged();
    void zoomChanged();

private:
    void setZoom(double zoom);

    StoreObject& store_;
    std::function<void(const QVariantMap&)> openMessageWindow_;
    double zoom_ = 1.0;
};

}  // namespace corvane
