/*
 * Lends the owner's OnPaint handler a painter that lives for one paint event.
 */
#include "TPaintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint)
        return;
    QPainter painter(this);
    m_canvas = &painter;
    OnPaint(this);
    // Cleared because the painter dies on return.
    m_canvas = nullptr;
}
