/*
 * Binds the onboarding's model and content to a view and keeps the model and the paging shell in
 * step. A page change on either side is passed to the other, and a page or permission change in
 * the model also recomputes whether Continue is prominent. The content is stored at construction,
 * while permission rows are read from the model on each call, so `rowsChanged` is what tells the
 * view to read them again. A button press comes back through `act`, which looks the row up afresh.
 */
#include "Kit/qt/TandrelOnboardingView.h"

#include <QVariantMap>

#include "Kit/qt/TandrelOnboardingModel.h"
#include "Kit/qt/TandrelOnboardingShell.h"

namespace corvane {
namespace {

QString onboardingText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// `shell_` is built from `content_`, not from the `content` parameter, which has already been
// moved from by then. This relies on `content_` being declared before `shell_`. The shell is a
// child of this object and is deleted with it.
TandrelOnboardingView::TandrelOnboardingView(TandrelOnboardingModel& model, TandrelOnboardingContent content,
                                             std::function<void()> finish, QObject* parent)
    : QObject(parent),
      model_(model),
      content_(std::move(content)),
      finish_(std::move(finish)),
      shell_(new TandrelOnboardingShell(TandrelOnboardingModel::pageCount,
                                        tr("Start Using %1").arg(onboardingText(content_.appName)), this)) {
    // Done before the connections below, so taking over the model's page is not echoed back to the
    // model.
    shell_->setPage(model_.page());
    connect(shell_, &TandrelOnboardingShell::pageChanged, this, [this] { model_.setPage(shell_->page()); });
    connect(&model_, &TandrelOnboardingModel::pageChanged, this, [this] {
        shell_->setPage(model_.page());
        update();
    });
    connect(&model_, &TandrelOnboardingModel::permissionsChanged, this, [this] {
        // Comes before `rowsChanged`, so the shell's button is already settled when the view reads
        // the rows again.
        update();
        Q_EMIT rowsChanged();
    });
    // No separate dismissal: Escape finishes too.
    connect(shell_, &TandrelOnboardingShell::finished, this, [this] {
        // The callback may be empty, and calling an empty `std::function` throws.
        if (finish_) finish_();
    });
    // The connections only react to later changes, so the first state is set here.
    update();
}

// Pages count from 0, so page 1 is the second one. With two rows pending, Continue is primary on
// page 0, plain on page 1, and primary there again once the count reaches 0.
void TandrelOnboardingView::update() {
    // While the permissions page still has rows to act on, their buttons lead and Continue is plain.
    shell_->setContinueIsPrimary(!(model_.page() == 1 && model_.pendingCount() >= 1));
}

QString TandrelOnboardingView::welcomeTitle() const {
    return tr("Welcome to %1").arg(onboardingText(content_.appName));
}

QString TandrelOnboardingView::tagline() const { return onboardingText(content_.tagline); }

QVariantList TandrelOnboardingView::highlights() const {
    QVariantList out;
    for (const auto& highlight : content_.highlights) {
        out.append(QVariantMap{{"systemImage", onboardingText(highlight.systemImage)},
                               {"text", onboardingText(highlight.text)}});
    }
    return out;
}

QString TandrelOnboardingView::permissionsIntro() const { return onboardingText(content_.permissionsIntro); }

// A missing tip and an empty one both give an empty string; `hasTip` tells them apart.
QString TandrelOnboardingView::tip() const {
    return content_.tip ? onboardingText(*content_.tip) : QString();
}

QVariantList TandrelOnboardingView::rows() const {
    QVariantList out;
    for (const auto& permission : model_.permissions()) {
        // The label is copied into a `std::string` because `tr()` needs terminated text; the
        // symbol and colour role are passed with their lengths instead.
        auto shown = look(permission.state);
        QString action = permission.actionTitle ? onboardingText(*permission.actionTitle) : QString();
        out.append(QVariantMap{
            {"id", onboardingText(permission.id)},
            {"title", onboardingText(permission.title)},
            {"detail", onboardingText(permission.detail)},
            {"systemImage", onboardingText(permission.systemImage)},
            {"stateLabel", tr(std::string(shown.label).c_str())},
            {"stateSymbol", QString::fromUtf8(shown.symbol.data(), qsizetype(shown.symbol.size()))},
            {"stateColor", QString::fromUtf8(shown.colorRole.data(), qsizetype(shown.colorRole.size()))},
            {"needsAction", permission.needsAction()},
            {"actionTitle", action},
            {"actionHelp", tr("%1 for %2").arg(action, onboardingText(permission.title))}});
    }
    return out;
}

int TandrelOnboardingView::pendingCount() const { return model_.pendingCount(); }

QString TandrelOnboardingView::lastMessage() const {
    return tr("%1 is ready. You can change these choices at any time in its settings.")
        .arg(onboardingText(content_.appName));
}

// The index comes from the view and may be out of date: with three rows only 0 to 2 get through,
// anything else is ignored.
void TandrelOnboardingView::act(int index) {
    const auto& permissions = model_.permissions();
    if (index < 0 || std::size_t(index) >= permissions.size()) return;
    // A copy: the action may replace the model's rows while it runs.
    auto permission = permissions[std::size_t(index)];
    if (permission.needsAction()) permission.action(model_);
}

}  // namespace corvane
