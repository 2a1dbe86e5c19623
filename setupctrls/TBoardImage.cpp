#include "TBoardImage.h"

#include "AccessibleRole.h"
#include "Color.h"
#include "FrameExtents.h"
#include "HighlightGroup.h"
#include "StartGuideEvent.h"

#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <utility>

TBoardImage::TBoardImage(QWidget* parent) : tk::Control(parent) {
    if (parent)
        parent->installEventFilter(this);
    resize(105, 105);
    // A picture whose children, the hot spots, are its named parts.
    a11y::setAccessibleRole(this, QAccessible::Graphic);
}

TBoardImage::~TBoardImage() {
    // The highlights go first, while the groups they report to still exist.
    const QObjectList kids = children();
    for (QObject* child : kids)
        if (child->inherits("TBoardHighlight"))
            delete child;
}

HighlightGroup& TBoardImage::groupOf(const QString& title, THighlightType type) {
    for (const std::unique_ptr<HighlightGroup>& group : m_groups)
        if (group->isKey(title, type))
            return *group;
    return *m_groups.emplace_back(std::make_unique<HighlightGroup>(this, &m_entering, title, type));
}

void TBoardImage::setPicture(const QImage& picture) {
    m_picture = picture;
    pictureChanged();
}

void TBoardImage::setHighDensityPicture(std::function<QImage()> load) {
    m_loadHighDensity = std::move(load);
    m_highDensity = QImage();
    update();
}

const QImage& TBoardImage::pictureFor(qreal devicePixelRatio) const {
    if (devicePixelRatio <= 1.0 || m_picture.isNull())
        return m_picture;
    if (m_loadHighDensity) {
        QImage loaded = std::exchange(m_loadHighDensity, nullptr)();
        // Only the same picture at exactly twice the size can stand in for it.
        if (loaded.size() == m_picture.size() * 2) {
            loaded.setDevicePixelRatio(2.0);
            m_highDensity = std::move(loaded);
        }
    }
    return m_highDensity.isNull() ? m_picture : m_highDensity;
}

void TBoardImage::setStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    pictureChanged();
}

void TBoardImage::setCenter(bool center) {
    if (center == m_center)
        return;
    m_center = center;
    pictureChanged();
}

void TBoardImage::setTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    pictureChanged();
}

void TBoardImage::setScale(bool scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    pictureChanged();
}

void TBoardImage::setAutoSize(bool autoSize) {
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    int w = width(), h = height();
    if (m_autoSize && CanAutoSize(w, h))
        resize(w, h);
}

bool TBoardImage::CanAutoSize(int& newWidth, int& newHeight) const {
    newWidth = m_picture.width();
    newHeight = m_picture.height();
    return true;
}

void TBoardImage::pictureChanged() {
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    if (pw > 0 && ph > 0) {
        m_aspectRatio = double(ph) / double(pw);
        if (!std::isfinite(m_aspectRatio))
            m_aspectRatio = 1.0;
    }
    if (m_autoSize && pw > 0 && ph > 0)
        setGeometry(x(), y(), pw, ph);
    // Opaque controls skip the background fill before painting: no flicker.
    bool opaque = false;
    if (!m_picture.isNull())
        opaque = !(m_transparent || (!m_stretch && (pw < width() || ph < height())));
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    if (!m_drawing)
        update();
}

QRect TBoardImage::destinationRect() const {
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    if (m_stretch)
        return rect();
    if (m_center)
        return QRect((width() - pw) / 2, (height() - ph) / 2, pw, ph);
    return QRect(0, 0, pw, ph);
}

void TBoardImage::renderArea(QPainter& painter, const QRect& area) const {
    painter.save();
    painter.translate(-area.topLeft());
    drawArea(painter, area);
    painter.restore();
}

void TBoardImage::drawArea(QPainter& painter, const QRect& area) const {
    painter.save();
    painter.setClipRect(area);
    const QRect destination = destinationRect();
    if (!destination.contains(area) || m_picture.isNull() ||
        (m_transparent && m_picture.hasAlphaChannel()))
        painter.fillRect(area, tk::toQColor(clBtnFace));
    if (!m_picture.isNull()) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
        const QImage& picture = pictureFor(ratio);
        // Pixel for pixel unless the picture must be scaled to the surface.
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              destination.size() != m_picture.size() ||
                                  ratio != picture.devicePixelRatio());
        painter.drawImage(destination, picture);
    }
    painter.restore();
}

QSize TBoardImage::parentOuterSize() const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return {};
    // The main window's client area stands for the window: its outer size
    // includes the frame, title bar and menu bar.
    const QWidget* window = parent->isWindow() ? parent : nullptr;
    if (const auto* main = qobject_cast<const QMainWindow*>(parent->parentWidget());
        main && main->centralWidget() == parent)
        window = main;
    if (!window)
        return parent->size();
    // The platform window hears of a new frame (a maximised window loses its
    // borders) before the widget, which learns it only with a later move.
    if (window->windowHandle() && window->isVisible())
        return window->size().grownBy(ws::FrameExtents::toolkitFrame(window));
    return window->frameGeometry().size();
}

void TBoardImage::recordOrigin() {
    if (m_positionRecorded)
        return;
    m_originLeft = x();
    m_originTop = y();
    m_positionRecorded = true;
}

void TBoardImage::centerOnParent() {
    if (!m_centerOnForm)
        return;
    const QSize outer = parentOuterSize();
    if (!outer.isValid())
        return;
    const QPoint centred((outer.width() - width()) / 2, (outer.height() - height()) / 2);
    if (centred == pos())
        return;
    recordOrigin(); // the place before the first centring, also when a resize came first
    move(centred);
    // Drawn anew where it now stands: what the toolkit copies along with a
    // moved widget can be a part drawn at the old place.
    update();
}

void TBoardImage::paintEvent(QPaintEvent* event) {
    recordOrigin();
    // Moving from inside a paint would draw at the old place: the move is
    // made as soon as this paint is done, and the image is painted there.
    if (m_centerOnForm)
        QMetaObject::invokeMethod(this, &TBoardImage::centerOnParent, Qt::QueuedConnection);
    const bool kept = m_drawing;
    m_drawing = true;
    QPainter painter(this);
    // Rectangle by rectangle: the hot spots over the board leave a paint
    // region of several, through which the toolkit draws a picture the slow
    // way (span by span, in threads of its own).
    for (const QRect& rect : event->region())
        drawArea(painter, rect);
    m_drawing = kept;
}

bool TBoardImage::eventFilter(QObject* watched, QEvent* event) {
    // Centred as soon as the parent has its new size, before anything is
    // painted there: a paint at the old place followed by a move could leave
    // the board drawn in pieces when the window narrows in one step.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centerOnParent();
    return tk::Control::eventFilter(watched, event);
}

bool TBoardImage::event(QEvent* event) {
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    if (event->type() == tk::StartGuideEvent::kType) {
        startGuide(static_cast<tk::StartGuideEvent*>(event)->lParam());
        return true;
    }
    return QWidget::event(event);
}

void TBoardImage::startGuide(int param) {
    if (m_first)
        m_first->startGuide(param);
}
