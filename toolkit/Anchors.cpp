/*
 * Holds a control in place by filtering the events of both the control and its parent. A resize of
 * the parent computes new bounds for the control, while a move, resize or change of parent made
 * elsewhere renews the reference. Placements start from the recorded reference rather than from
 * the last placement, so rounding does not add up over many resizes. The keeper is a child object
 * of the control, found again by its object name, and ends with it.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace tk {

namespace {
constexpr const char* kObjectName = "tkAnchors";

// One axis of the rule: start/extent of the control, size of the parent.
void placeAxis(bool nearEdge, bool farEdge, int start, int extent, int oldSize, int newSize,
               int& newStart, int& newExtent) {
    newStart = start;
    newExtent = extent;
    // An extent of 80 in a parent that grows from 200 to 260 becomes 140, and the start stays.
    if (nearEdge && farEdge) {
        newExtent = extent + (newSize - oldSize);
    } else if (farEdge) {
        newStart = start + (newSize - oldSize);
    } else if (!nearEdge && oldSize > 0) {
        // Start 40 and extent 20 in a parent of 200 put the centre at 0.25; at a size of 300 the
        // centre is 75 and the start 65. The test of oldSize keeps a zero out of the division.
        const double centreFraction = (start + extent / 2.0) / oldSize;
        newStart = int(std::lround(centreFraction * newSize - extent / 2.0));
    }
    if (newExtent < 0)
        newExtent = 0;
}
} // namespace

Anchors::Anchors(QWidget* control, TAnchors anchors)
    : QObject(control), m_control(control), m_anchors(anchors) {
    setObjectName(QLatin1String(kObjectName));
    control->installEventFilter(this);
    attachToParent();
}

Anchors* Anchors::find(const QWidget* control) {
    return control->findChild<Anchors*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

void Anchors::set(QWidget* control, TAnchors anchors) {
    if (!control)
        return;
    Anchors* keeper = find(control);
    if (!keeper) {
        keeper = new Anchors(control, anchors);
    } else {
        keeper->m_anchors = anchors;
        // The new anchors count from where the control stands now, not from the reference of the
        // old ones.
        keeper->record();
    }
}

TAnchors Anchors::of(const QWidget* control) {
    const Anchors* keeper = control ? find(control) : nullptr;
    // Left and top is the pair that leaves a control where it is, which is what happens without a
    // keeper.
    return keeper ? keeper->m_anchors : TAnchors(akLeft | akTop);
}

QRect Anchors::place(TAnchors anchors, const QRect& bounds, const QSize& parentSize,
                     const QSize& newSize) {
    int x, w, y, h;
    placeAxis(anchors & akLeft, anchors & akRight, bounds.x(), bounds.width(), parentSize.width(),
              newSize.width(), x, w);
    placeAxis(anchors & akTop, anchors & akBottom, bounds.y(), bounds.height(), parentSize.height(),
              newSize.height(), y, h);
    return QRect(x, y, w, h);
}

void Anchors::attachToParent() {
    if (m_parent)
        m_parent->removeEventFilter(this);
    m_parent = m_control->parentWidget();
    if (m_parent)
        m_parent->installEventFilter(this);
    record();
}

void Anchors::record() {
    m_bounds = m_control->geometry();
    m_expected = m_bounds;
    // Without a parent the size is invalid, but apply() returns before it would use it.
    m_parentSize = m_parent ? m_parent->size() : QSize();
}

void Anchors::apply() {
    if (!m_parent)
        return;
    // Bounds set from code on a hidden control send no event until it shows:
    // notice them here, relative to the parent size they were set against.
    if (m_control->geometry() != m_expected) {
        m_bounds = m_control->geometry();
        m_expected = m_bounds;
    }
    const QRect target = place(m_anchors, m_bounds, m_parentSize, m_parent->size());
    // A hidden control gets its move and resize events only when it shows, after m_applying is
    // cleared; m_expected still tells that these bounds came from here.
    m_expected = target;
    if (target == m_control->geometry())
        return;
    m_applying = true;
    m_control->setGeometry(target);
    m_applying = false;
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parent && event->type() == QEvent::Resize) {
        apply();
    } else if (watched == m_control) {
        switch (event->type()) {
        case QEvent::ParentChange:
            attachToParent();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Bounds set from code become the new reference; our own moves don't.
            if (!m_applying && m_control->geometry() != m_expected)
                record();
            break;
        default:
            break;
        }
    }
    // The base class returns false, so the filter only watches and the widgets still get their
    // events.
    return QObject::eventFilter(watched, event);
}

} // namespace tk
