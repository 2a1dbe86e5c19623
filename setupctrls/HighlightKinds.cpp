/*
 * Holds the constant table of highlight types and derives menu captions and menu positions from
 * it. Lookups return references into that table, so they stay valid for the whole run and nobody
 * frees them.
 */
#include "HighlightKinds.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<HighlightKind, 3> kKinds{{
    {htOptions, clBlue, 0.25f, 0.5f, 1.0f, "Options", 2},
    {htSettings, clYellow, 0.5f, 0.75f, 1.0f, "Settings", 0},
    {htCalibration, clRed, 0.5f, 0.75f, 1.0f, "Calibration", 1},
}};

} // namespace

const HighlightKind& HighlightKind::of(THighlightType type) {
    for (const HighlightKind& kind : kKinds)
        if (kind.type == type)
            return kind;
    // Ends after one further step only because the table has an htSettings row; without it this
    // would recurse forever.
    return of(htSettings);
}

QString HighlightKind::menuCaption() const {
    return QLatin1Char('&') + QLatin1String(menuStem);
}

QStringList HighlightKind::menuInsertBefore() const {
    std::array<const HighlightKind*, kKinds.size()> byOrder{};
    std::transform(kKinds.begin(), kKinds.end(), byOrder.begin(),
                   [](const HighlightKind& kind) { return &kind; });
    std::sort(byOrder.begin(), byOrder.end(), [](const HighlightKind* a, const HighlightKind* b) {
        return a->menuOrder < b->menuOrder;
    });
    QStringList captions;
    // Settings (0) gives "&Calibration", "&Options", "&Help"; Options (2) gives "&Help" alone.
    for (const HighlightKind* kind : byOrder)
        if (kind->menuOrder > menuOrder)
            captions << kind->menuCaption();
    captions << QStringLiteral("&Help");
    return captions;
}
