#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tk {

namespace {

constexpr const char* kWineFonts = "/usr/share/wine/fonts/";

bool hasFamily(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The family to ask for: the named one when the font database has it, else
// its first substitute that it has. Asked for a missing family, Qt first
// searches fontconfig's fallbacks for that name (costly) and only then turns
// to the substitutes.
QString availableFamily(const QString& family) {
    const QStringList families = QFontDatabase::families();
    const auto present = [&families](const QString& name) {
        for (const QString& candidate : families)
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return candidate;
        return QString();
    };
    if (const QString named = present(family); !named.isEmpty())
        return named;
    for (const QString& substitute : QFont::substitutes(family))
        if (const QString found = present(substitute); !found.isEmpty())
            return found;
    return family;
}

void addWineFont(const char* file) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(kWineFonts) + QLatin1String(file));
}

} // namespace

void installDesignFonts() {
    // Wine's own bold Tahoma is barely heavier than its regular face; the
    // regular face emboldened reads as the bold that the window contents ask for.
    if (!hasFamily(QStringLiteral("Tahoma")))
        addWineFont("tahoma.ttf");
    // Wine's "MS Sans Serif" is a bitmap-era face that scales badly and has no
    // bold; Tahoma, drawn as its successor, stands in for it and for Segoe UI.
    const QStringList sans{QStringLiteral("DejaVu Sans")};
    const QStringList narrowSans{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                                 QStringLiteral("DejaVu Sans")};
    if (!hasFamily(QStringLiteral("MS Sans Serif")))
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), narrowSans);
    if (!hasFamily(QStringLiteral("Segoe UI")))
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"), narrowSans);
    if (!hasFamily(QStringLiteral("Verdana")))
        QFont::insertSubstitutions(QStringLiteral("Verdana"), sans);
    if (!hasFamily(QStringLiteral("Tahoma")))
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), narrowSans);
}

QFont designFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(availableFamily(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace tk
