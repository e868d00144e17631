#pragma once
// AI apps reach the mail through the MCP host, which listens while the person allows it; its
// settings, its activity log, and where the app's own AI texts are made.
#include <filesystem>

#include "AIAccess/qt/AIActivityLog.h"
#include "AIAccess/qt/AIAppsSettings.h"
#include "AIAccess/qt/AIModelSettings.h"
#include "AIAccess/qt/MCPHostRuntime.h"

class QApplication;
class QQmlEngine;

namespace corvane {

class AppLockObject;
class AppStore;

struct AIAccessWiring {
    AIAccessWiring(QQmlEngine& engine, QApplication& application, AppStore& store, AppLockObject& appLock,
                   const std::filesystem::path& executable);
    AIAccessWiring(const AIAccessWiring&) = delete;
    AIAccessWiring& operator=(const AIAccessWiring&) = delete;

    MCPHostRuntime aiAccess;
    AIAppsSettings aiAppsSettings;
    AIActivityLog aiActivity;
    AIModelSettings aiModel;
};

}  // namespace corvane
