/*
 * Declares a QObject that holds nothing but a shared section, which its getters read and its
 * invokable calls act on. Properties marked CONSTANT are fixed texts and lists; the rest share one
 * notify signal, so a single change makes the view read them all again. Lists go out in a fixed
 * order, and the matching calls take a position in that order back.
 */
#pragma once
// The "Model" settings section's model for its view: what ModelSettingsSection shows, as
// properties that change together, and what the person does, as calls.
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

#include <asio/any_io_executor.hpp>

namespace corvane {

// Forward declarations are enough here, since the header just names these types inside shared_ptr;
// the source file includes the section's definition.
class AISettings;
class ModelSettingsSection;

class AIModelSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QString onDeviceText READ onDeviceText CONSTANT)
    Q_PROPERTY(bool showsProviderRows READ showsProviderRows NOTIFY changed)
    Q_PROPERTY(bool showsServer READ showsServer NOTIFY changed)
    Q_PROPERTY(QString serverDraft READ serverDraft NOTIFY changed)
    Q_PROPERTY(QStringList presets READ presets CONSTANT)
    Q_PROPERTY(bool showsKey READ showsKey NOTIFY changed)
    Q_PROPERTY(bool keyStored READ keyStored NOTIFY changed)
    Q_PROPERTY(bool keyFieldEnabled READ keyFieldEnabled NOTIFY changed)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY changed)
    Q_PROPERTY(QString keyDraft READ keyDraft NOTIFY changed)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY changed)
    Q_PROPERTY(QString keySavedText READ keySavedText CONSTANT)
    Q_PROPERTY(QString modelName READ modelName NOTIFY changed)
    Q_PROPERTY(QString modelPlaceholder READ modelPlaceholder NOTIFY changed)
    Q_PROPERTY(QStringList modelOptions READ modelOptions NOTIFY changed)
    Q_PROPERTY(int modelIndex READ modelIndex NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusFailed READ statusFailed NOTIFY changed)
    Q_PROPERTY(bool showsServerWarning READ showsServerWarning NOTIFY changed)
    Q_PROPERTY(QString serverWarning READ serverWarning CONSTANT)
    Q_PROPERTY(QString useItFor READ useItFor CONSTANT)
    // One map per feature: title, on.
    Q_PROPERTY(QVariantList features READ features NOTIFY changed)
    Q_PROPERTY(QString privacyText READ privacyText NOTIFY changed)

public:
    // The executor is handed on to the section and not kept here.
    AIModelSettings(std::shared_ptr<AISettings> ai, asio::any_io_executor main, QObject* parent = nullptr);
    // Defined in the source file, where ModelSettingsSection is a complete type.
    ~AIModelSettings() override;

    QString header() const;
    QStringList kinds() const;
    // Position of the current provider kind in kinds(), and the same number chooseKind() accepts.
    int kind() const;
    QString onDeviceText() const;
    bool showsProviderRows() const;
    bool showsServer() const;
    QString serverDraft() const;
    QStringList presets() const;
    bool showsKey() const;
    bool keyStored() const;
    bool keyFieldEnabled() const;
    bool canSaveKey() const;
    QString keyDraft() const;
    QString keyPlaceholder() const;
    QString keySavedText() const;
    QString modelName() const;
    QString modelPlaceholder() const;
    QStringList modelOptions() const;
    // Position of modelName() in modelOptions(), or -1 if it is not listed, so a view has to cope
    // with no selection.
    int modelIndex() const;
    bool canCheck() const;
    bool checking() const;
    QString statusText() const;
    bool statusFailed() const;
    bool showsServerWarning() const;
    QString serverWarning() const;
    QString useItFor() const;
    QVariantList features() const;
    QString privacyText() const;

    Q_INVOKABLE void appear();
    // Out-of-range positions are ignored here and in choosePreset() and setFeature().
    Q_INVOKABLE void chooseKind(int index);
    Q_INVOKABLE void setServerDraft(const QString& text);
    Q_INVOKABLE void commitServer();
    Q_INVOKABLE void choosePreset(int index);
    Q_INVOKABLE void setKeyDraft(const QString& text);
    Q_INVOKABLE void saveKey();
    Q_INVOKABLE void removeKey();
    Q_INVOKABLE void setModelName(const QString& name);
    // The index is the row's position in features().
    Q_INVOKABLE void setFeature(int index, bool on);
    Q_INVOKABLE void checkConnection();

Q_SIGNALS:
    // Carries no detail of what changed. Getters run again on every emission, so they should stay
    // cheap and free of side effects.
    void changed();

private:
    // Set once in the constructor and used by the methods without a null check, so it has to stay
    // non-null.
    std::shared_ptr<ModelSettingsSection> section_;
};

}  // namespace corvane
