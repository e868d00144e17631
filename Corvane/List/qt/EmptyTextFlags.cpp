/*
 * Walks a Qt Quick item tree depth first, clears the viewport flag on each empty `QQuickText` that
 * has it, and counts them; a null root gives 0.
 */
#include "List/qt/EmptyTextFlags.h"

#include <QQuickItem>

namespace corvane::EmptyTextFlags {

int release(QQuickItem* root) {
    if (!root) return 0;
    int released = 0;
    if (root->flags().testFlag(QQuickItem::ItemObservesViewport) && root->inherits("QQuickText") &&
        root->property("text").toString().isEmpty()) {
        root->setFlag(QQuickItem::ItemObservesViewport, false);
        ++released;
    }
    for (auto* child : root->childItems()) released += release(child);
    return released;
}

}  // namespace corvane::EmptyTextFlags
