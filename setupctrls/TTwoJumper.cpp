/*
 * Draws a two-pin jumper as a cached image and toggles it on a click. Setters store a value and
 * request a repaint; paintEvent then gathers everything visible into a look and compares it with
 * the one last drawn. On a difference it takes a matching image from the store kept under the
 * parent widget, or draws one and adds it there. A change of axis is carried out during painting
 * too, because whether the size must swap depends on an earlier paint.
 */
#include "TTwoJumper.h"

#include "AccessibleFactory.h"
#include "Canvas.h"
#include "ClassName.h"
#include "JumperAccessible.h"
#include "TRadioPanel.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

TRadioPanel* radioPanelOf(const QWidget* control) {
    QWidget* parent = control->parentWidget();
    return tk::isExactClass(parent, "TRadioPanel") ? static_cast<TRadioPanel*>(parent) : nullptr;
}

} // namespace

TTwoJumper::TTwoJumper(QWidget* parent) : tk::Control(parent) {
    a11y::AccessibleFactory<JumperAccessible>::install();
    resize(34, 18);
    // Qt then erases nothing before a paint, so the image must cover the whole control; draw()
    // fills its background first for that reason.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Setting an equal value costs no repaint.
template <typename T> void TTwoJumper::assign(T& field, T value) {
    if (field == value)
        return;
    field = value;
    update();
}

// Unlike Click, this neither applies the panel's radio rule nor runs the click handling.
void TTwoJumper::setClosed(bool closed) {
    const bool was = m_closed;
    assign(m_closed, closed);
    if (m_closed != was)
        announceClosed();
}

// A screen reader hears the new state: it is in the name and the checked state.
void TTwoJumper::announceClosed() {
    if (!QAccessible::isActive())
        return; // no reader listening: no interface made for nothing
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is true for opening as well as closing.
    changed.checked = true;
    QAccessibleStateChangeEvent stateChanged(this, changed);
    QAccessible::updateAccessibility(&stateChanged);
}
void TTwoJumper::setBaseColor(TColor color) {
    assign(m_baseColor, color);
}
void TTwoJumper::setJumperColor(TColor color) {
    assign(m_jumperColor, color);
}
void TTwoJumper::setPinColor(TColor color) {
    assign(m_pinColor, color);
}
void TTwoJumper::setBorderStyle(TBorderStyle style) {
    assign(m_borderStyle, style);
}

void TTwoJumper::setOrientation(TOrientationType orientation) {
    if (orientation == m_orientation)
        return;
    // Only a change of axis swaps the size, and only once the jumper has been
    // shown: a stored size already fits the stored orientation.
    if (isVertical(orientation) != isVertical(m_orientation))
        m_exchangePending = true;
    m_orientation = orientation;
    update();
}

// The state is flipped before the panel and the base class are called, so both see the new value
// in Closed().
void TTwoJumper::Click() {
    m_closed = !m_closed;
    update();
    announceClosed();
    if (TRadioPanel* panel = radioPanelOf(this); panel && panel->RadioEnabled())
        panel->SelectJumper(this);
    tk::Control::Click();
}

TColor TTwoJumper::backgroundColor() const {
    const TRadioPanel* panel = radioPanelOf(this);
    return panel ? panel->Color() : clBtnFace;
}

// A child object of the jumpers' parent, so Qt deletes it with that parent.
class TTwoJumper::Drawings : public QObject {
public:
    explicit Drawings(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kName)); }

    // The parent's drawings, made on first need.
    static Drawings& of(QWidget* parent) {
        // Found by name and checked with dynamic_cast, as the class has no Q_OBJECT for
        // qobject_cast. Only direct children are searched, so nested panels keep separate stores.
        auto* found = dynamic_cast<Drawings*>(
            parent->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
        return found ? *found : *new Drawings(parent);
    }

    // The pointer leads into the vector and holds only until the next add; the caller copies the
    // image at once.
    const QImage* find(const DrawnLook& look) const {
        for (const auto& [drawn, image] : m_drawings)
            if (drawn == look)
                return &image;
        return nullptr;
    }

    // At eight looks the earliest added one makes room. Jumpers still showing it are unaffected,
    // since each holds its own QImage.
    void add(const DrawnLook& look, const QImage& image) {
        // A few looks at a time; colours set again and again must not pile up.
        if (m_drawings.size() == kMostLooks)
            m_drawings.erase(m_drawings.begin());
        m_drawings.emplace_back(look, image);
    }

private:
    static constexpr const char* kName = "TTwoJumperDrawings";
    static constexpr std::size_t kMostLooks = 8;
    std::vector<std::pair<DrawnLook, QImage>> m_drawings;
};

QImage TTwoJumper::draw(const DrawnLook& look, const LookColors& colors) {
    // Drawn at device pixels, so a high-density screen shows it sharp.
    const int w = look.size.width();
    const int h = look.size.height();
    // Rounded up so that fractional densities lose no edge: 34 by 18 at 1.25 is 42.5 by 22.5 and
    // becomes 43 by 23 pixels. With the ratio set on the image, the painting below stays in
    // logical units.
    QImage drawing(std::ceil(w * look.ratio), std::ceil(h * look.ratio), QImage::Format_RGB32);
    drawing.setDevicePixelRatio(look.ratio);
    {
        // The inner block ends the painter before the pixels are read by turned().
        QPainter painter(&drawing);
        tk::Canvas canvas(painter);

        canvas.setPen(colors.background);
        canvas.setBrush(colors.background);
        canvas.rectangle(0, 0, w, h);

        const TColor fill = look.closed ? colors.jumper : colors.base;
        // Without a border the outline takes the fill colour and so disappears into it.
        canvas.setPen(look.borderStyle == bsSingle ? clBlack : fill);
        canvas.setBrush(fill);
        if (look.closed)
            canvas.rectangle(0, 0, w, h);
        else
            canvas.roundRect(1, 1, w - 1, h - 1, h / 2, h / 2);

        // For 34 by 18: a = 10, b = 4 and r = min(3, 4) = 3, so the pins are centred at x = 11 and
        // 34 - 11 = 23, both at y = 9.
        const int a = int(std::lround(w / 3.5));
        const int b = int(std::nearbyint(h / 4.0)); // halves to even: 18 gives 4, 22 gives 6
        const int r = std::min(a / 3, b);
        const int cx = a + 1;
        const int cy = h / 2;
        canvas.setPenNone();
        canvas.setBrush(colors.pins);
        canvas.ellipse(cx - r, cy - r, cx + r, cy + r);
        canvas.ellipse(w - cx - r, cy - r, w - cx + r, cy + r);
    }
    return turned(drawing, look.orientation);
}

QImage TTwoJumper::turned(const QImage& drawing, TOrientationType orientation) {
    if (orientation == otUp)
        return drawing;
    const int w = drawing.width();
    const int h = drawing.height();
    QImage output(isVertical(orientation) ? QSize(h, w) : QSize(w, h), QImage::Format_RGB32);
    auto* const target = reinterpret_cast<QRgb*>(output.bits());
    // Rows are addressed by the image's real line length, counted in pixels, not by its width.
    const qsizetype stride = output.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y = 0; y < h; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        // Maps each source pixel to its turned place. In a 34 by 18 drawing the top left pixel
        // goes to (33, 17) for otDown, (0, 33) for otLeft, a quarter turn anticlockwise, and (17,
        // 0) for otRight, clockwise.
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (orientation) {
            case otUp:
                break;
            case otDown:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            case otLeft:
                tx = y;
                ty = w - 1 - x;
                break;
            case otRight:
                tx = h - 1 - y;
                ty = x;
                break;
            }
            target[ty * stride + tx] = source[x];
        }
    }
    // A new image starts at ratio 1; without this a dense screen would show it too large.
    output.setDevicePixelRatio(drawing.devicePixelRatio());
    return output;
}

void TTwoJumper::paintEvent(QPaintEvent*) {
    const bool vertical = isVertical(m_orientation);
    // Sizes in the horizontal layout, so a vertical jumper of 18 by 34 is drawn as 34 by 18 and
    // then turned.
    const int w = vertical ? height() : width();
    const int h = vertical ? width() : height();
    if (w <= 0 || h <= 0)
        return;
    // Drawn again only when something it shows changed: a popup shown again
    // repaints every jumper on it, mostly unchanged. The density is part of
    // it, so a move to a screen of another density draws it anew.
    const TColor background = backgroundColor();
    const DrawnLook look{m_closed,
                         m_orientation,
                         m_borderStyle,
                         QSize(w, h),
                         devicePixelRatio(),
                         {tk::toQColor(background).rgb(), tk::toQColor(m_baseColor).rgb(),
                          tk::toQColor(m_jumperColor).rgb(), tk::toQColor(m_pinColor).rgb()}};
    if (m_output.isNull() || !(look == m_drawnLook)) {
        QWidget* parent = parentWidget();
        Drawings* shared = parent ? &Drawings::of(parent) : nullptr;
        if (const QImage* drawn = shared ? shared->find(look) : nullptr) {
            // Shares the pixel data, as QImage copies it only on a write.
            m_output = *drawn;
        } else {
            m_output = draw(look, {background, m_baseColor, m_jumperColor, m_pinColor});
            if (shared)
                shared->add(look, m_output);
        }
        m_drawnLook = look;
    }

    if (m_exchangePending) {
        m_exchangePending = false;
        // Before the first paint the pending swap is dropped, which leaves a stored size alone.
        if (m_paintedOnce)
            resize(height(), width()); // repainted at the new size right after
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_output);
    // Set last, so that the check above still sees false during the first paint.
    m_paintedOnce = true;
}
