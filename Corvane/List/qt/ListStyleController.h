#pragma once
// The metrics the list hands its rows (ListStyleMetricsKey), or an enclosing view's fixed ones
// (ListStyleOverrideKey).
// The list's look from the list settings: density, preview lines, text size, the rows' chips,
// pills and sender addresses, and VIPs first. The view options menu writes the settings here and
// the list follows at once, as it does when the settings window writes them.
#include <memory>

#include <QObject>
#include <QString>

namespace corvane {

class MessageListController;
struct ListStyleMetrics;

class ListStyleController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(int previewLines READ previewLines NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(QString rowDensity READ rowDensity NOTIFY changed)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY changed)
    Q_PROPERTY(bool showsPills READ showsPills NOTIFY changed)
    Q_PROPERTY(bool addressOnHover READ addressOnHover NOTIFY changed)
    Q_PROPERTY(bool vipsFirst READ vipsFirst NOTIFY changed)

public:
    explicit ListStyleController(MessageListController& list);
    ~ListStyleController() override;

    bool compact() const;
    int previewLines() const;
    double textScale() const;
    QString rowDensity() const;
    bool showsChips() const;
    bool showsPills() const;
    bool addressOnHover() const;
    bool vipsFirst() const;
    Q_INVOKABLE void setRowDensity(const QString& density);
    Q_INVOKABLE void setPreviewLines(int lines);
    // One of the list's switches by its settings key (address on hover, attachment chips, pills,
    // VIPs first, hover actions); other keys are left alone.
    Q_INVOKABLE void setSetting(const QString& key, bool on);

    // Reads the look from the store's settings again.
    void load();

Q_SIGNALS:
    void changed();

private:
    MessageListController& list_;
    std::unique_ptr<ListStyleMetrics> metrics_;
};

}  // namespace corvane
