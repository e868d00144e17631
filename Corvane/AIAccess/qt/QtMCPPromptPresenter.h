#pragma once
// Each window's controller (MCPPromptPanelController) lives here.
// Shows approval panels as small floating windows of the app's QML engine, above other windows,
// without taking the app to the front.
#include <QPointer>

#include "AIAccess/core/MCPPromptPresenter.h"

class QQmlEngine;
class QQuickWindow;

namespace corvane {

class MCPPromptPanel;

class QtMCPPromptPresenter final : public MCPPromptPresenter {
public:
    explicit QtMCPPromptPresenter(QQmlEngine& engine);
    ~QtMCPPromptPresenter() override;

    void present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) override;
    void dismiss() override;

private:
    QQmlEngine& engine_;
    QPointer<QQuickWindow> window_;
    QPointer<MCPPromptPanel> panel_;
};

}  // namespace corvane
