#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

namespace tk {

// Keeps a child control placed relative to its parent's client edges as the
// parent is resized. Setting anchors records the control's bounds and the
// parent's size as the reference; every later resize of the parent places
// the control from that reference:
// - left only: keeps its left; right only: keeps its distance to the right
//   edge; both: keeps both distances (stretches);
// - neither: keeps its centre at the same fraction of the width;
// and the same vertically with top and bottom.
// Moving or resizing the control from code takes the new bounds as the
// reference, as does moving it to another parent.
class Anchors : public QObject {
    Q_OBJECT
public:
    static void set(QWidget* control, TAnchors anchors);
    static TAnchors of(const QWidget* control);

    // The bounds that the rules give for a control with reference bounds
    // `bounds` in a parent of reference size `parentSize` now sized `newSize`.
    static QRect place(TAnchors anchors, const QRect& bounds, const QSize& parentSize,
                       const QSize& newSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Anchors(QWidget* control, TAnchors anchors);
    static Anchors* find(const QWidget* control);
    void record();
    void attachToParent();
    void apply();

    QWidget* m_control;
    QWidget* m_parent = nullptr;
    TAnchors m_anchors;
    QRect m_bounds;
    QRect m_expected; // the bounds last recorded or applied
    QSize m_parentSize;
    bool m_applying = false;
};

} // namespace tk
