#pragma once
// A list view that a screen reader counts by its model's rows, not only by the rows it has built
// ("list with 94 items", where Qt's own element counted the dozen built delegates). Attached to a
// ListView in QML; the rows' role and name come from two of the model's roles:
//
//   ListView {
//       Accessible.role: Accessible.List
//       AccessibleRows.roleRole: "accessibleRole"   // a QAccessible::Role
//       AccessibleRows.nameRole: "accessibleName"
//   }
//
// A built row is its delegate's own element; a row not built is a stand-in with its role and
// name, in no place on the screen.
#include <map>

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace corvane {

class AccessibleRows : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString roleRole READ roleRole WRITE setRoleRole NOTIFY rolesChanged)
    Q_PROPERTY(QString nameRole READ nameRole WRITE setNameRole NOTIFY rolesChanged)
    QML_ATTACHED(AccessibleRows)
public:
    explicit AccessibleRows(QObject* view);
    ~AccessibleRows() override;

    QString roleRole() const { return roleRole_; }
    void setRoleRole(const QString& name);
    QString nameRole() const { return nameRole_; }
    void setNameRole(const QString& name);

    static AccessibleRows* qmlAttachedProperties(QObject* view);
    static void registerType();

    // The stand-in's id for `row`, made when first asked; they go as the rows change.
    unsigned standIn(int row);

Q_SIGNALS:
    void rolesChanged();

private Q_SLOTS:
    void dropStandIns();

private:

    QString roleRole_ = QStringLiteral("accessibleRole");
    QString nameRole_ = QStringLiteral("accessibleName");
    std::map<int, unsigned> standIns_;
};

}  // namespace corvane
