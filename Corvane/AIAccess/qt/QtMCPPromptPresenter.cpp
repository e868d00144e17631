#include "AIAccess/qt/QtMCPPromptPresenter.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cstdio>

#include "AIAccess/qt/MCPPromptPanel.h"

namespace corvane {

namespace {

// How long the desktop is asked to point at a new panel (its taskbar entry, the window's frame).
constexpr int kAttentionMs = 1500;

}  // namespace

QtMCPPromptPresenter::QtMCPPromptPresenter(QQmlEngine& engine) : engine_(engine) {}

QtMCPPromptPresenter::~QtMCPPromptPresenter() { dismiss(); }

void QtMCPPromptPresenter::present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) {
    dismiss();
    auto* panel = new MCPPromptPanel(request, std::move(answer));
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/corvane/qml/MCPPromptPanel.qml")));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(panel)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        std::fprintf(stderr, "Corvane: the approval panel couldn't be shown: %s\n", qPrintable(component.errorString()));
        delete created;
        panel->cancel();
        panel->deleteLater();
        return;
    }
    panel->setParent(window);
    window_ = window;
    panel_ = panel;
    QObject::connect(panel, &MCPPromptPanel::finished, window, [window] {
        window->close();
        window->deleteLater();
    });
    // Shown in front without taking the app to the front, so whatever the person types goes on
    // where it was; the desktop is asked once to point at the panel, as a notice that passes
    // rather than one that waits for the person.
    window->show();
    window->alert(kAttentionMs);
    panel->shown();
}

void QtMCPPromptPresenter::dismiss() {
    if (window_) {
        // Taken away without an answer: the prompter has given the refusal already.
        if (panel_) QObject::disconnect(panel_, nullptr, window_, nullptr);
        window_->close();
        window_->deleteLater();
    }
    window_.clear();
    panel_.clear();
}

}  // namespace corvane
