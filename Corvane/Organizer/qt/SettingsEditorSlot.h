#pragma once
// The one editor a settings section has open: opening another lets the last one go, and so does
// closing; an editor let go is deleted once the event loop comes round, since its closing sheet
// may still read it.
#include <utility>

#include <QObject>
#include <QPointer>

namespace corvane {

template <class Editor>
class SettingsEditorSlot {
public:
    Editor* get() const { return editor_; }

    // A new editor made with `args` and owned by `owner`.
    template <class... Args>
    void open(QObject* owner, Args&&... args) {
        close();
        editor_ = new Editor(std::forward<Args>(args)..., owner);
    }
    // False when none was open.
    bool close() {
        if (!editor_) return false;
        editor_->deleteLater();
        editor_ = nullptr;
        return true;
    }

private:
    QPointer<Editor> editor_;
};

}  // namespace corvane
