/*
 * Builds a window while it is hidden, sizes it from its frame, and turns Esc and Enter into button
 * clicks. Sizing goes through setClientSize(), so the controls are laid out before the first
 * showing.
 */
#include "SupporterWindow.h"

#include "Fonts.h"
#include "FrameExtents.h"
#include "HeldKeyGuard.h"
#include "WindowKey.h"
#include "WithdrawGuard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>

SupporterWindow::SupporterWindow(QWidget* owner, const QString& name, const QString& caption)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    ws::WithdrawGuard::install(); // hidden (Start, Esc) before the manager showed it
    tk::HeldKeyGuard::install();  // a key held since another window presses nothing here
    setObjectName(name);
    setWindowTitle(caption);
    setFont(tk::designFont(QStringLiteral("MS Sans Serif"), 11));
    create(); // the platform window, so that its frame is known before the first showing
    // Needs the platform window made just above. The initial size is an outer one, so the frame
    // comes off it.
    const QMargins frame = ws::FrameExtents::toolkitFrame(this);
    setClientSize(kInitialOuterSize.shrunkBy(frame));
}

void SupporterWindow::setDefaultButton(QPushButton* button) {
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void SupporterWindow::setClientSize(QSize size) {
    const QSize old = this->size();
    resize(size);
    // Qt holds back a hidden widget's resize event until it is shown, so it is sent by hand, and
    // only for a real change.
    if (!isVisible() && size != old) {
        QResizeEvent resized(size, old);
        QCoreApplication::sendEvent(this, &resized);
    }
}

void SupporterWindow::fitToControls() {
    QRect box;
    // isHidden() is false for a control merely waiting for its window to show, so fitting works
    // before the first showing.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden())
            box = box.united(child->geometry());
    if (box.isNull())
        return;
    // Hidden controls move too and keep their place beside the shown ones, though they did not
    // count towards the box.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->pos() - box.topLeft());
    setClientSize(box.size());
}

void SupporterWindow::keyPressEvent(QKeyEvent* event) {
    const tk::WindowKey key = tk::WindowKey::of(*event);
    QPushButton* target = nullptr;
    if (key.kind == tk::WindowKey::Cancel)
        target = m_cancelButton;
    else if (key.kind == tk::WindowKey::Accept)
        target = m_defaultButton;
    if (target && target->isEnabled()) {
        // Repeats of a held key are swallowed without another click.
        if (!key.repeat)
            target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SupporterWindow::closeEvent(QCloseEvent* event) {
    event->accept(); // the close box hides the window; it is built once and kept
}
