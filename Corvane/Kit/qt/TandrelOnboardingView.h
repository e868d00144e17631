#pragma once
// The kit's three-page onboarding as its view binds to it: the welcome page's texts, the
// permission rows as they stand, the last page's header, and the shell that pages between them.
// The page lives in the model; Continue is the plain button while rows still wait for the person,
// their buttons being the prominent ones. Finishing, or Escape, calls `finish`.
#include <functional>

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantList>

#include "Kit/core/TandrelOnboardingContent.h"

namespace corvane {

class TandrelOnboardingModel;
class TandrelOnboardingShell;

class TandrelOnboardingView : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvane::TandrelOnboardingShell* shell READ shell CONSTANT)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    // systemImage, text.
    Q_PROPERTY(QVariantList highlights READ highlights CONSTANT)
    Q_PROPERTY(QString permissionsTitle READ permissionsTitle CONSTANT)
    Q_PROPERTY(QString permissionsIntro READ permissionsIntro CONSTANT)
    Q_PROPERTY(bool hasTip READ hasTip CONSTANT)
    Q_PROPERTY(QString tip READ tip CONSTANT)
    // id, title, detail, systemImage, stateLabel, stateSymbol, stateColor ("success", "warning",
    // "secondaryText"), needsAction, actionTitle, actionHelp.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY rowsChanged)
    Q_PROPERTY(QString lastSymbol READ lastSymbol CONSTANT)
    Q_PROPERTY(QString lastTitle READ lastTitle CONSTANT)
    Q_PROPERTY(QString lastMessage READ lastMessage CONSTANT)

public:
    static constexpr QSize windowSize{640, 480};

    // Over `model`, which outlives the view.
    TandrelOnboardingView(TandrelOnboardingModel& model, TandrelOnboardingContent content,
                          std::function<void()> finish, QObject* parent = nullptr);

    TandrelOnboardingShell* shell() const { return shell_; }
    QString welcomeTitle() const;
    QString tagline() const;
    QVariantList highlights() const;
    QString permissionsTitle() const { return tr("Permissions"); }
    QString permissionsIntro() const;
    bool hasTip() const { return content_.tip.has_value(); }
    QString tip() const;
    QVariantList rows() const;
    int pendingCount() const;
    QString lastSymbol() const { return QStringLiteral("checkmark.circle.fill"); }
    QString lastTitle() const { return tr("You\u2019re All Set"); }
    QString lastMessage() const;

    // The button of row `index`: its action, given the model; a row that needs no action does nothing.
    Q_INVOKABLE void act(int index);

Q_SIGNALS:
    void rowsChanged();

private:
    void update();

    TandrelOnboardingModel& model_;
    TandrelOnboardingContent content_;
    std::function<void()> finish_;
    TandrelOnboardingShell* shell_;
};

}  // namespace corvane
