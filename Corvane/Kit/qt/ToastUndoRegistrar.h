#pragma once
// Puts the current toast's undo on the window's undo stack, so the window's Undo (its Edit menu,
// Ctrl+Z) runs the very undo of the toast's button, named after the toast's action; withdraws it
// as soon as the toast is replaced or gone. The stack is held weakly: the registrar never keeps a
// window's stack alive. No redo is offered for an undo once run.
#include <functional>
#include <optional>

#include <QPointer>
#include <QUndoStack>

#include "MailStore/core/TriageToast.h"
#include "Support/Uuid.h"

namespace corvane {

class ToastUndoRegistrar {
public:
    ToastUndoRegistrar() = default;
    ToastUndoRegistrar(const ToastUndoRegistrar&) = delete;
    ToastUndoRegistrar& operator=(const ToastUndoRegistrar&) = delete;
    // Lets go of its fields only; the stack is not touched.
    ~ToastUndoRegistrar() = default;

    // The same toast on the same stack changes nothing; anything else withdraws the old entry
    // first and registers a toast that can be undone.
    void registerToast(const std::optional<TriageToast>& toast, QUndoStack* stack, std::function<void()> onUndo);
    // Withdraws the registration, if any.
    void clear();
    // The stack's handler: runs the registered undo once.
    void fire();

    bool registered() const { return registeredID_.has_value(); }

private:
    std::function<void()> onUndo_;
    QPointer<QUndoStack> stack_;
    std::optional<Uuid> registeredID_;
};

}  // namespace corvane
