#pragma once
// The rows of a PlainBodyModel as a test reads them, and a long text of numbered lines.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "Kit/qt/PlainBodyModel.h"

namespace corvane::testing {

inline std::string plainBodyProse(std::size_t bytes) {
    std::string out;
    for (int line = 0; out.size() < bytes; ++line)
        out += "Line " + std::to_string(line) + " of the report, with its figures and notes.\n";
    return out;
}

struct PlainRow {
    QString kind;
    bool opens;
    QString text;
};

inline std::vector<PlainRow> plainRowsOf(const PlainBodyModel& model) {
    std::vector<PlainRow> out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto index = model.index(row);
        out.push_back({model.data(index, PlainBodyModel::kindRole).toString(),
                       model.data(index, PlainBodyModel::opensRole).toBool(),
                       model.data(index, PlainBodyModel::textRole).toString()});
    }
    return out;
}

// The rows' texts of one kind, each block on its own line again.
inline QString plainRowsText(const std::vector<PlainRow>& rows, const QString& kind) {
    QStringList texts;
    for (const auto& row : rows)
        if (row.kind == kind) texts << row.text;
    return texts.join(QStringLiteral("\n"));
}

}  // namespace corvane::testing
