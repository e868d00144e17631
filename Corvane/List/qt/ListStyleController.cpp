/*
 * Keeps a snapshot of the list's look, taken from the store's settings by `load`, and answers most
 * getters from it. The setters write to the settings only and leave the snapshot alone;
 * `MessageListController` watches the settings, calls `load` and then emits `styleChanged`, which
 * goes out here as `changed`. `vipsFirst` is the exception: it reads the settings at each call.
 * Without a store or its settings the setters do nothing.
 */
#include "List/qt/ListStyleController.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "Kit/core/ListStyleMetrics.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

// The list is the QObject parent and so owns this object, which keeps the reference valid. Default
// metrics stand until the first `load`.
ListStyleController::ListStyleController(MessageListController& list)
    : QObject(&list), list_(list), metrics_(std::make_unique<ListStyleMetrics>()) {
    connect(&list, &MessageListController::styleChanged, this, &ListStyleController::changed);
}

// Defined here, where `ListStyleMetrics` is complete: the header only declares it, and the
// `unique_ptr` needs the full type to delete it.
ListStyleController::~ListStyleController() = default;

// Emits nothing itself, so the caller has to send `styleChanged` afterwards or bound views keep
// the old values. Without settings the metrics stay as they were.
void ListStyleController::load() {
    auto* store = list_.mailStore();
    if (store && store->environment().defaults) *metrics_ = ListStyleMetrics::fromDefaults(*store->environment().defaults);
}

bool ListStyleController::compact() const { return metrics_->density == ListDensity::compact; }
int ListStyleController::previewLines() const { return static_cast<int>(metrics_->preview.rawValue()); }
double ListStyleController::textScale() const { return metrics_->textSize.scale(); }
QString ListStyleController::rowDensity() const { return ListVariants::text(corvane::rawValue(metrics_->rowDensity)); }
bool ListStyleController::showsChips() const { return metrics_->showsAttachmentChips; }
bool ListStyleController::showsPills() const { return metrics_->showsPills; }
bool ListStyleController::addressOnHover() const { return metrics_->senderAddressOnHover; }

bool ListStyleController::vipsFirst() const {
    auto* store = list_.mailStore();
    const auto& defaults = store ? store->environment().defaults : nullptr;
    return defaults && defaults->boolean(ListStyleMetrics::vipsFirstKey).value_or(false);
}

void ListStyleController::setRowDensity(const QString& density) {
    auto* store = list_.mailStore();
    if (!store || !store->environment().defaults) return;
    // A text that names no density gives no value, and the stored setting stays.
    if (const auto chosen = rowDensityFromRaw(density.toStdString()))
        ListStyleMetrics::writeRowDensity(*store->environment().defaults, *chosen);
}

void ListStyleController::setPreviewLines(int lines) {
    auto* store = list_.mailStore();
    // Clamped to 0 to 2 before it is stored: 5 is written as 2, -1 as 0.
    if (store && store->environment().defaults)
        (void)store->environment().defaults->set(ListStyleMetrics::previewLinesKey, std::int64_t{std::clamp(lines, 0, 2)});
}

void ListStyleController::setSetting(const QString& key, bool on) {
    auto* store = list_.mailStore();
    if (!store || !store->environment().defaults) return;
    static const std::set<std::string_view> switches{ListStyleMetrics::addressOnHoverKey, ListStyleMetrics::attachmentChipsKey,
                                                     ListStyleMetrics::pillsKey, ListStyleMetrics::vipsFirstKey,
                                                     ListStyleMetrics::hoverActionsKey};
    const auto name = key.toStdString();
    // The key arrives as free text from the view, so this check keeps a call from writing a switch
    // over some unrelated setting.
    if (!switches.contains(name)) return;
    (void)store->environment().defaults->set(name, on);
    // The rows read "VIPs first" through the store's options.
    if (name == ListStyleMetrics::vipsFirstKey) list_.scheduleRefresh();
}

}  // namespace corvane
