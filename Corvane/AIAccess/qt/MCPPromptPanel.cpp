/*
 * Carries one approval request between the prompter and its QML view. The view reads texts and
 * rows converted from the form, reports when it is on screen, and sends back ticks, a confirmation
 * or a cancel. Ticks and arming change the form and emit changed(), which makes the view read the
 * choices and the confirm button again. Both ways out meet in deliver(), which hands over the
 * answer and then emits finished().
 */
#include "AIAccess/qt/MCPPromptPanel.h"

#include <utility>

namespace corvane {

namespace {
QString promptText(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

MCPPromptPanel::MCPPromptPanel(MCPPromptRequest request, std::function<void(MCPPromptAnswer)> answer, QObject* parent)
    : QObject(parent), form_(std::move(request)), answer_(std::move(answer)) {
    // One shot is enough: arming isn't undone here, and the single changed() lets the view enable
    // the button.
    arming_.setSingleShot(true);
    arming_.setInterval(MCPPromptForm::armingDelayMilliseconds);
    connect(&arming_, &QTimer::timeout, this, [this] {
        form_.arm();
        Q_EMIT changed();
    });
}

QString MCPPromptPanel::symbol() const { return promptText(form_.request().symbol); }
QString MCPPromptPanel::title() const { return promptText(form_.request().title); }
QString MCPPromptPanel::message() const { return promptText(form_.request().message); }
QString MCPPromptPanel::warning() const { return promptText(form_.request().warning.value_or("")); }
QString MCPPromptPanel::body() const { return promptText(form_.request().body.value_or("")); }
QString MCPPromptPanel::confirmTitle() const { return promptText(form_.request().confirmTitle); }
QString MCPPromptPanel::cancelTitle() const { return promptText(form_.request().cancelTitle); }
QString MCPPromptPanel::recipientsSummary() const { return promptText(form_.recipientsSummary()); }
QString MCPPromptPanel::recipientsLabel() const { return promptText(form_.recipientsAccessibleLabel()); }
bool MCPPromptPanel::recipientsScroll() const { return form_.recipientCount() >= MCPPromptForm::scrollingRecipients; }

QVariantList MCPPromptPanel::details() const {
    QVariantList rows;
    for (const auto& detail : form_.request().details)
        rows.append(QVariantMap{{"label", promptText(detail.label)}, {"value", promptText(detail.value)}});
    return rows;
}

// One row per address, with the group's label on its first row and an empty label on the rest. A
// group of two gives {label, a}, {"", b}; a group without addresses gives no row.
QVariantList MCPPromptPanel::recipientRows() const {
    QVariantList rows;
    for (const auto& group : form_.request().recipients) {
        bool first = true;
        for (const auto& address : group.addresses) {
            rows.append(QVariantMap{{"label", first ? promptText(group.label) : QString()}, {"address", promptText(address)}});
            first = false;
        }
    }
    return rows;
}

QVariantList MCPPromptPanel::choices() const {
    QVariantList rows;
    for (const auto& choice : form_.request().choices)
        rows.append(QVariantMap{{"id", promptText(choice.id)},
                                {"title", promptText(choice.title)},
                                {"detail", promptText(choice.detail)},
                                {"checked", form_.isChosen(choice.id)}});
    return rows;
}

// A view may report this more than once: a running countdown isn't restarted, and an armed form
// stays as it is.
void MCPPromptPanel::shown() {
    if (!form_.isArmed() && !arming_.isActive()) arming_.start();
}

void MCPPromptPanel::setChosen(const QString& id, bool on) {
    form_.setChosen(id.toStdString(), on);
    Q_EMIT changed();
}

void MCPPromptPanel::confirm() {
    // Without an answer from the form nothing is delivered, and the panel stays open.
    if (auto answer = form_.confirm()) deliver(std::move(*answer));
}

void MCPPromptPanel::cancel() { deliver(MCPPromptForm::cancel()); }

void MCPPromptPanel::deliver(MCPPromptAnswer answer) {
    // The callback is taken out before it is called, so a cancel that arrives while it runs, or
    // when the window closes afterwards, finds nothing to deliver. finished() is emitted once for
    // the same reason.
    auto done = std::exchange(answer_, nullptr);
    if (!done) return;
    done(std::move(answer));
    Q_EMIT finished();
}

}  // namespace corvane
