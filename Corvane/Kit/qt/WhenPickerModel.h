#pragma once
// A WhenPicker as QML sees it: the typed text and the line that says how it reads, the preset rows
// with the keyboard highlight, the steppers' date and time and the confirm button. QML binds to
// these and forwards keys and clicks; every rule lives in the picker.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Kit/core/WhenPicker.h"

namespace corvane {

class WhenPickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // "understood", "passed", "empty" or "unreadable", and the words.
    Q_PROPERTY(QString feedbackKind READ feedbackKind NOTIFY changed)
    Q_PROPERTY(QString feedbackText READ feedbackText NOTIFY changed)
    // {title, symbol, trailing, highlighted, accessibleName} per preset.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool hasCancel READ hasCancel CONSTANT)
    // The steppers: the day ("Sat, Dec 19"), the hour and the minute as the locale writes them, and
    // the whole moment for assistive technologies.
    Q_PROPERTY(QString customDay READ customDay NOTIFY changed)
    Q_PROPERTY(QString customHour READ customHour NOTIFY changed)
    Q_PROPERTY(QString customMinute READ customMinute NOTIFY changed)
    Q_PROPERTY(QString customWords READ customWords NOTIFY changed)
public:
    explicit WhenPickerModel(WhenPicker picker, QObject* parent = nullptr);

    WhenPicker& picker() { return picker_; }

    QString text() const;
    void setText(const QString& text);
    QString feedbackKind() const;
    QString feedbackText() const;
    QVariantList presets() const;
    QString confirmTitle() const;
    bool canConfirm() const;
    bool hasCancel() const;
    QString customDay() const;
    QString customHour() const;
    QString customMinute() const;
    QString customWords() const;

    Q_INVOKABLE void keyDown();
    Q_INVOKABLE void keyUp();
    // Return in the field; false when there was nothing to pick.
    Q_INVOKABLE bool submit();
    Q_INVOKABLE void pickPreset(int index);
    // 0 day, 1 hour, 2 minute; by `amount` steps.
    Q_INVOKABLE void step(int what, int amount);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    // Return found nothing to pick.
    void refused();
    // The arrow keys moved the highlight onto the preset with this spoken name: the view says it
    // to assistive technology, the keys staying in the field.
    void moved(const QString& spoken);

private:
    // Tells the move of the highlight from `before`, if it moved.
    void highlightMoved(std::optional<std::size_t> before);

    WhenPicker picker_;
};

}  // namespace corvane
