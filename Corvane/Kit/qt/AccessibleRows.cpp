#include "Kit/qt/AccessibleRows.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/qt/AccessibleElement.h"

namespace corvane {

namespace {

AccessibleRows* rowsSettingsOf(QObject* view) {
    // The false keeps the lookup from creating the settings: otherwise each item the factory is
    // asked about would gain them and pass for a list.
    return view ? qobject_cast<AccessibleRows*>(qmlAttachedPropertiesObject<AccessibleRows>(view, false)) : nullptr;
}

QAbstractItemModel* rowsModelOf(const QQuickItem* view) {
    return view ? qobject_cast<QAbstractItemModel*>(view->property("model").value<QObject*>()) : nullptr;
}

// The value of the model's role named `roleName` on `row`; nothing without such a role.
QVariant rowsRoleValue(const QQuickItem* view, int row, const QString& roleName) {
    QAbstractItemModel* model = rowsModelOf(view);
    if (!model) return {};
    const QByteArray wanted = roleName.toUtf8();
    // roleNames() maps numbers to names, so the number is found by walking the values.
    const auto names = model->roleNames();
    for (auto at = names.begin(); at != names.end(); ++at)
        if (at.value() == wanted) return model->data(model->index(row, 0), at.key());
    return {};
}

int rowsCountOf(const QQuickItem* view) { return view ? view->property("count").toInt() : 0; }

// The delegate built for `row`; none while the row is not built (or its item waits for reuse).
QQuickItem* rowsBuiltItem(const QQuickItem* view, int row) {
    // itemAtIndex belongs to the concrete view type, not to QQuickItem, so it is called by name.
    // Where the call fails, the item stays null and the row counts as not built.
    QQuickItem* item = nullptr;
    if (view)
        QMetaObject::invokeMethod(const_cast<QQuickItem*>(view), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, row));
    return item;
}

// A row the view has not built: its role and name, and nothing else.
class RowStandIn : public QAccessibleInterface {
public:
    RowStandIn(QQuickItem* view, int row) : view_(view), row_(row) {}

    bool isValid() const override { return view_ && row_ < rowsCountOf(view_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        const auto* settings = rowsSettingsOf(view_);
        if (kind != QAccessible::Name || !settings) return {};
        return rowsRoleValue(view_, row_, settings->nameRole()).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override {
        const auto* settings = rowsSettingsOf(view_);
        const QVariant role = settings ? rowsRoleValue(view_, row_, settings->roleRole()) : QVariant();
        return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        state.offscreen = true;
        return state;
    }
    int row() const { return row_; }

private:
    // Goes null when the view is destroyed, which the methods above check for, as the
    // accessibility registry holds this object and not the view.
    QPointer<QQuickItem> view_;
    int row_;
};

// The list: its rows first, each built one as its delegate's own element, then whatever else of
// it a screen reader knows (the footer, the scroll bar).
class RowsAccessible : public QAccessibleObject {
public:
    explicit RowsAccessible(QQuickItem* view) : QAccessibleObject(view) {}

    QWindow* window() const override { return view() ? view()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return view() ? AccessibleElement::accessibleParent(view()) : nullptr; }
    // With 94 rows, a footer and a scroll bar this is 96: children 0 to 93 are rows, 94 and 95 the
    // other parts.
    int childCount() const override { return rowsCountOf(view()) + static_cast<int>(others().size()); }
    QAccessibleInterface* child(int index) const override {
        const int rows = rowsCountOf(view());
        if (index < 0) return nullptr;
        if (index < rows) {
            if (QQuickItem* item = rowsBuiltItem(view(), index))
                if (auto* face = QAccessible::queryAccessibleInterface(item)) return face;
            auto* settings = rowsSettingsOf(view());
            return settings ? QAccessible::accessibleInterface(settings->standIn(index)) : nullptr;
        }
        const auto rest = others();
        return index - rows < static_cast<int>(rest.size()) ? QAccessible::queryAccessibleInterface(rest[index - rows]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* face) const override {
        if (!face) return -1;
        if (const auto* standIn = dynamic_cast<const RowStandIn*>(face)) return standIn->row();
        auto* item = qobject_cast<QQuickItem*>(face->object());
        if (!item) return -1;
        bool numbered = false;
        const int row = item->property("index").toInt(&numbered);
        // An `index` property alone proves nothing, as another part may have one too. The item
        // counts as a row only if the view names it as the one built for that number; otherwise it
        // is looked for among the other parts.
        if (numbered && row >= 0 && rowsBuiltItem(view(), row) == item) return row;
        const auto rest = others();
        const auto at = std::find(rest.begin(), rest.end(), item);
        return at == rest.end() ? -1 : rowsCountOf(view()) + static_cast<int>(at - rest.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QQuickItem* content = view() ? view()->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content) return nullptr;
        for (QQuickItem* item : content->childItems()) {
            auto* face = item->isVisible() ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (face && face->rect().contains(x, y)) return face;
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override {
        const QObject* settings = attachedSettings();
        if (!settings) return {};
        if (kind == QAccessible::Name) return settings->property("name").toString();
        if (kind == QAccessible::Description) return settings->property("description").toString();
        return {};
    }
    QAccessible::Role role() const override {
        const QObject* settings = attachedSettings();
        const auto role = settings ? static_cast<QAccessible::Role>(settings->property("role").toInt()) : QAccessible::NoRole;
        return role == QAccessible::NoRole ? QAccessible::List : role;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QQuickItem* item = view();
        if (!item || !item->window() || !item->window()->isVisible() || !item->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.focused = item->hasActiveFocus();
        // An item holding the focus counts as focusable even when it is no tab stop, so the two
        // flags can't contradict each other.
        state.focusable = state.focused || item->activeFocusOnTab();
        return state;
    }
    QRect rect() const override { return view() ? AccessibleElement::screenRect(view()) : QRect(); }

private:
    // The constructor takes only a QQuickItem, which is what makes the static cast valid. object()
    // is null once the item is gone, hence the null checks in the callers.
    QQuickItem* view() const { return static_cast<QQuickItem*>(object()); }
    QObject* attachedSettings() const { return view() ? AccessibleElement::accessibleSettings(view()) : nullptr; }
    // The elements of the view beside its rows: the items a screen reader knows below it, outside
    // its content (where the rows and the items waiting for reuse lie) but for its header and footer.
    std::vector<QQuickItem*> others() const {
        std::vector<QQuickItem*> found;
        QQuickItem* item = view();
        if (!item) return found;
        const auto* content = item->property("contentItem").value<QQuickItem*>();
        const auto collect = [&](auto& self, QQuickItem* under) -> void {
            for (QQuickItem* child : under->childItems()) {
                // The rows lie under the content item, and going into it would count the built
                // ones twice.
                if (child == content) continue;
                // The descent stops at an item with an element, whose own children are for that
                // element to tell; an item without one is looked through.
                if (QAccessible::queryAccessibleInterface(child)) found.push_back(child);
                else self(self, child);
            }
        };
        collect(collect, item);
        // Header and footer lie inside the skipped content, so they are fetched by name. One
        // without an element is replaced by the known items below it.
        for (const char* name : {"headerItem", "footerItem"})
            if (auto* part = item->property(name).value<QQuickItem*>()) {
                if (QAccessible::queryAccessibleInterface(part)) found.push_back(part);
                else collect(collect, part);
            }
        return found;
    }
};

QAccessibleInterface* rowsAccessible(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    // Null leaves the object to the factories installed earlier, so items without these settings
    // keep their usual elements.
    if (item && rowsSettingsOf(item)) return new RowsAccessible(item);
    return nullptr;
}

}  // namespace

AccessibleRows::AccessibleRows(QObject* view) : QObject(view) {
    static const bool installed = [] {
        QAccessible::installFactory(rowsAccessible);
        return true;
    }();
    (void)installed;
    // A stand-in is of a row by its place: once rows come or go, or the view takes another model,
    // each is let go, and made anew when asked.
    connect(view, SIGNAL(countChanged()), this, SLOT(dropStandIns()));
    // Connected by name, as QQuickItem declares neither signal; this needs dropStandIns() to stay
    // a slot.
    connect(view, SIGNAL(modelChanged()), this, SLOT(dropStandIns()));
}

AccessibleRows::~AccessibleRows() { dropStandIns(); }

void AccessibleRows::setRoleRole(const QString& name) {
    if (name == roleRole_) return;
    roleRole_ = name;
    Q_EMIT rolesChanged();
}

void AccessibleRows::setNameRole(const QString& name) {
    if (name == nameRole_) return;
    nameRole_ = name;
    Q_EMIT rolesChanged();
}

unsigned AccessibleRows::standIn(int row) {
    // The same row gives the same id until the next drop, so a screen reader that asks twice meets
    // one element.
    if (const auto found = standIns_.find(row); found != standIns_.end()) return found->second;
    auto* view = qobject_cast<QQuickItem*>(parent());
    if (!view) return 0;
    const auto id = QAccessible::registerAccessibleInterface(new RowStandIn(view, row));
    standIns_.emplace(row, id);
    return id;
}

void AccessibleRows::dropStandIns() {
    for (const auto& [row, id] : standIns_) QAccessible::deleteAccessibleInterface(id);
    standIns_.clear();
}

AccessibleRows* AccessibleRows::qmlAttachedProperties(QObject* view) { return new AccessibleRows(view); }

void AccessibleRows::registerType() {
    qmlRegisterUncreatableType<AccessibleRows>("Corvane.Kit", 1, 0, "AccessibleRows",
                                               QStringLiteral("AccessibleRows is set on a list view"));
}

}  // namespace corvane
