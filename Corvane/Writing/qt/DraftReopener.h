#pragma once
// Brings back the drafts the journal kept from the last run: the store hands them over one at a
// time; the first few open a compose window each, the rest are listed so that a crash with many
// drafts never opens a flood of windows. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>

#include "MailStore/core/ComposeDraft.h"

namespace corvane {

class MailStore;

class DraftReopener : public QObject {
    Q_OBJECT
    // The titles of the drafts not opened in a window.
    Q_PROPERTY(QStringList listed READ listed NOTIFY listedChanged)
public:
    static constexpr std::size_t kMaxWindows = 5;

    // `open` shows a compose window for a draft; `showList` the list, when the first draft joins it.
    DraftReopener(std::shared_ptr<MailStore> store, std::function<void(const ComposeDraft&)> open,
                  std::function<void()> showList, std::size_t maxWindows = kMaxWindows, QObject* parent = nullptr);
    ~DraftReopener() override;

    QStringList listed() const;
    // Opens a listed draft in a window; it leaves the list.
    Q_INVOKABLE void openListed(int index);

Q_SIGNALS:
    void listedChanged();

private:
    void take();

    std::shared_ptr<MailStore> store_;
    std::function<void(const ComposeDraft&)> open_;
    std::function<void()> showList_;
    std::size_t maxWindows_;
    std::size_t opened_ = 0;
    std::vector<ComposeDraft> listed_;
    std::size_t connection_ = 0;
};

}  // namespace corvane
