#include "Settings/qt/ServerChoices.h"

#include <QVariantMap>

namespace corvane::ServerChoices {

QVariantList securityChoices(const std::string& host) {
    QVariantList choices;
    for (const ConnectionSecurity security : ConnectionSecurity::choices(host)) {
        const std::string_view label = security.displayName();
        QVariantMap choice;
        choice.insert(QStringLiteral("value"), static_cast<int>(security));
        choice.insert(QStringLiteral("text"), QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
        choices.push_back(choice);
    }
    return choices;
}

ConnectionSecurity securityFrom(int value) {
    return value == ConnectionSecurity::startTLS ? ConnectionSecurity::startTLS
           : value == ConnectionSecurity::none   ? ConnectionSecurity::none
                                                 : ConnectionSecurity::tls;
}

}  // namespace corvane::ServerChoices
