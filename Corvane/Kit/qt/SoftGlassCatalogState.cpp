/*
 * Puts the core catalogue into Qt types for QML: fixed texts and sizes are converted on each read,
 * while the segment, the note and the card's visibility live in state_. Changes to those go
 * through the methods here, which emit the one changed() signal, so the bound values are read
 * again together.
 */
#include "Kit/qt/SoftGlassCatalogState.h"

#include "Kit/qt/SoftGlassStyle.h"

namespace corvane {
namespace {

QString catalogText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QStringList SoftGlassCatalogState::captions() const {
    QStringList out;
    for (auto caption : SoftGlassCatalog::captions) out.append(catalogText(caption));
    return out;
}

QStringList SoftGlassCatalogState::segments() const {
    QStringList out;
    for (auto segment : SoftGlassCatalog::segments) out.append(catalogText(segment));
    return out;
}

QVariantMap SoftGlassCatalogState::sample() const {
    return {{"contactName", catalogText(SoftGlassCatalog::contactName)},
            {"contactStatus", catalogText(SoftGlassCatalog::contactStatus)},
            {"timeStamp", catalogText(SoftGlassCatalog::timeStamp)},
            {"notePlaceholder", catalogText(SoftGlassCatalog::notePlaceholder)},
            {"keycap", catalogText(SoftGlassCatalog::keycap)},
            {"placeholderGray", QColor(QRgb(SoftGlassCatalog::placeholderGray))},
            {"cardCount", SoftGlassCatalog::cardCount},
            {"minimumWidth", SoftGlassCatalog::minimumWidth},
            {"minimumHeight", SoftGlassCatalog::minimumHeight}};
}

void SoftGlassCatalogState::setSegment(const QString& segment) {
    // Writing back the value just read ends here, which keeps a two-way binding from looping. The
    // this-> is needed because the parameter hides the getter.
    if (segment == this->segment()) return;
    state_.segment = segment.toStdString();
    Q_EMIT changed();
}

void SoftGlassCatalogState::setNote(const QString& note) {
    if (note == this->note()) return;
    state_.note = note.toStdString();
    Q_EMIT changed();
}

QString SoftGlassCatalogState::transitionButtonTitle() const {
    return catalogText(state_.transitionButtonTitle());
}

void SoftGlassCatalogState::toggleCard() {
    // The curve is stored before changed() goes out, so a binding that sees the card flip already
    // reads the curve for that flip.
    cardCurve_ = SoftGlassStyle::curveMap(state_.toggleCard());
    Q_EMIT changed();
}

QString SoftGlassCatalogState::cardTitle(int index) const {
    return QString::fromStdString(SoftGlassCatalog::cardTitle(index));
}

QColor SoftGlassCatalogState::background(bool dark) const {
    // One level serves all three channels, so the result is an opaque grey: 0.5 gives mid grey.
    auto level = float(SoftGlassCatalog::backgroundLevel(dark));
    return QColor::fromRgbF(level, level, level, 1);
}

}  // namespace corvane
