#pragma once
// Whether Corvane is the desktop's default handler of mailto: links, and making it so. The desktop
// keeps the choice in its mimeapps.list: it is read with `xdg-settings get
// default-url-scheme-handler mailto` (or `gio mime` where that tool fails) and set with `xdg-mime
// default`, each run with an argument list in the app's own environment, its answer arriving
// through the event loop. Each read runs a few child processes, so it is asked only while a row
// that shows the answer is on screen: when the row shows, when the app becomes active meanwhile
// (the choice may have changed in another program) and after each attempt.
#include <functional>

#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>

namespace corvane {

class DefaultMailApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY changed)
    // The text of the last failed attempt to become the default; empty after a success.
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    // The row's second line: the error, else "Open mailto: links in Corvane." while another app
    // (or none) is the default, else nothing.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The welcome window's row: its badge ("Corvane" while it is the default, else "Not set") and
    // its line, which always says what the row is for.
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString onboardingDetail READ onboardingDetail NOTIFY changed)
public:
    static constexpr const char* desktopEntry = "app.tandrel.corvane.desktop";

    // Reads nothing until a row shows.
    explicit DefaultMailApp(QObject* parent = nullptr);

    bool isDefault() const { return isDefault_; }
    QString lastError() const { return lastError_; }
    QString detail() const;
    QString status() const { return isDefault_ ? QStringLiteral("ok") : QStringLiteral("missing"); }
    QString statusText() const;
    QString onboardingDetail() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void makeDefault();
    // A row that shows the answer came on screen (true) or left it (false): reads the answer when
    // it comes, and on each activation while any row shows.
    Q_INVOKABLE void setShown(QObject* row, bool shown);

    // The handler `gio mime x-scheme-handler/mailto` names as the default, empty when none.
    static QString gioDefault(const QString& output);

Q_SIGNALS:
    void changed();

private:
    // Runs `program` with `arguments`; `done` gets the exit code (-1 when it didn't run), standard
    // output and standard error.
    void run(const QString& program, const QStringList& arguments,
             std::function<void(int code, const QString& output, const QString& errors)> done);
    // Reads the desktop's handler; `done` gets whether it is this app's desktop entry.
    void read(std::function<void(bool isDefault)> done);
    void answer(unsigned generation, bool isDefault);
    void fail(const QString& text);

    bool isDefault_ = false;
    QString lastError_;
    unsigned generation_ = 0;
    QHash<QObject*, QMetaObject::Connection> shownRows_;  // each with its row's destroyed hook
};

}  // namespace corvane
