#pragma once
// Qt's string lists as the store's strings (UTF-8), for what comes in over the bus.
#include <string>
#include <vector>

#include <QStringList>

namespace corvane {

inline std::vector<std::string> stdStrings(const QStringList& list) {
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& value : list) values.push_back(value.toStdString());
    return values;
}

}  // namespace corvane
