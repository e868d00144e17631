#include "Kit/qt/ToastUndoRegistrar.h"

#include <utility>

#include <QMetaObject>
#include <QUndoCommand>

namespace corvane {

namespace {

// The stack's entry: undoing it runs the toast's undo; there is nothing to redo.
class ToastUndoCommand final : public QUndoCommand {
public:
    ToastUndoCommand(ToastUndoRegistrar& registrar, const QString& name) : registrar_(registrar) { setText(name); }
    void redo() override {}
    void undo() override { registrar_.fire(); }

private:
    ToastUndoRegistrar& registrar_;
};

}  // namespace

void ToastUndoRegistrar::registerToast(const std::optional<TriageToast>& toast, QUndoStack* stack,
                                       std::function<void()> onUndo) {
    const std::optional<Uuid> id = toast ? std::optional<Uuid>(toast->id) : std::nullopt;
    if (id == registeredID_ && stack == stack_.data()) return;
    clear();
    if (!toast || !toast->canUndo || !stack) return;
    onUndo_ = std::move(onUndo);
    stack_ = stack;
    registeredID_ = toast->id;
    stack->push(new ToastUndoCommand(*this, QString::fromStdString(undoActionName(*toast))));
}

void ToastUndoRegistrar::clear() {
    // The window's stack holds only the registrar's entry.
    if (stack_) stack_->clear();
    stack_.clear();
    onUndo_ = nullptr;
    registeredID_.reset();
}

void ToastUndoRegistrar::fire() {
    auto undo = std::exchange(onUndo_, nullptr);
    registeredID_.reset();
    // The stack is running this entry: it is emptied once that is through, so no redo is left.
    if (QPointer<QUndoStack> stack = std::exchange(stack_, nullptr))
        QMetaObject::invokeMethod(stack, [stack] { if (stack) stack->clear(); }, Qt::QueuedConnection);
    if (undo) undo();
}

}  // namespace corvane
