#include "TBoardHighlight.h"

#include "AccessibleFactory.h"
#include "ClassName.h"
#include "HighlightAccessible.h"
#include "HighlightMenu.h"
#include "PointerState.h"
#include "PopupHoverWatch.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "Tag.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

struct TypeLook {
    TColor ringColor;
    float rest;
    float lit;
    float focus;
};

TypeLook lookOf(THighlightType type) {
    switch (type) {
    case htOptions:
        return {clBlue, 0.25f, 0.5f, 1.0f};
    case htCalibration:
        return {clRed, 0.5f, 0.75f, 1.0f};
    case htSettings:
    default:
        return {clYellow, 0.5f, 0.75f, 1.0f};
    }
}

// Rounds a channel value (0 … 255.x) to the nearest integer, halves to even:
// adding and taking away 2^23 leaves the float rounded in the default
// rounding mode, without a library call per channel. (Compilers keep both
// steps: without fast-math they may not fold them away.)
inline int roundChannel(float value) {
    const float shifted = value + 8388608.0f;
    return int(shifted - 8388608.0f);
}

bool isIdentStart(QChar c) {
    return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter());
}
bool isIdentChar(QChar c) {
    return isIdentStart(c) || (c.unicode() < 128 && c.isDigit());
}

QList<QWidget*> childWidgets(const QWidget* parent) {
    QList<QWidget*> widgets;
    for (QObject* child : parent->children())
        if (child && child->isWidgetType())
            widgets << static_cast<QWidget*>(child);
    return widgets;
}

} // namespace

TBoardHighlight::TBoardHighlight(QWidget* parent) : tk::Control(parent) {
    tk::AccessibleFactory<HighlightAccessible>::install();
    resize(65, 65);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    // The popup must not report its closing or deactivation to a highlight
    // that is already half destroyed.
    if (m_popup) {
        m_popup->Highlight = nullptr;
        delete m_popup.data();
    }
}

TPopupForm* TBoardHighlight::Popup() const {
    return m_popup;
}

void TBoardHighlight::setHighlightType(THighlightType type) {
    if (type == m_highlightType)
        return;
    // Images made at the first paint keep the look of the type they were made
    // for, including the ones still waiting to be made.
    BuildLookImages();
    m_highlightType = type;
    const TypeLook look = lookOf(type);
    m_ringColor = look.ringColor;
    m_restIntensity = look.rest;
    m_litIntensity = look.lit;
    m_focusIntensity = look.focus;
    update();
}

void TBoardHighlight::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    m_displayTitle = displayTitleOf(title);
    m_identTitle = identTitleOf(title);
}

QString TBoardHighlight::displayTitleOf(const QString& title) {
    QString display = title;
    display.remove(QLatin1Char('&'));
    return display;
}

QString TBoardHighlight::identTitleOf(const QString& title) {
    if (title.isEmpty())
        return title;
    bool valid = isIdentStart(title.front());
    for (qsizetype i = 1; valid && i < title.size(); ++i)
        valid = isIdentChar(title[i]);
    if (valid)
        return title;
    qsizetype start = 0;
    while (start < title.size() && !isIdentStart(title[start]))
        ++start;
    QString ident;
    for (qsizetype i = start; i < title.size(); ++i)
        if (i == start || isIdentChar(title[i]))
            ident += title[i];
    return ident;
}

TBoardImage* TBoardHighlight::ParentBoard() const {
    QWidget* parent = parentWidget();
    return tk::isExactClass(parent, "TBoardImage") ? static_cast<TBoardImage*>(parent) : nullptr;
}

bool TBoardHighlight::isLinkedWith(const QObject* other) const {
    if (!tk::isExactClass(other, "TBoardHighlight") || !ParentBoard() ||
        other->parent() != parent())
        return false;
    const auto* highlight = static_cast<const TBoardHighlight*>(other);
    return highlight->m_title == m_title && highlight->m_highlightType == m_highlightType;
}

QList<TBoardHighlight*> TBoardHighlight::LinkedHighlights() const {
    QList<TBoardHighlight*> linked;
    if (!ParentBoard())
        return linked;
    for (QWidget* child : childWidgets(parentWidget()))
        if (isLinkedWith(child))
            linked << static_cast<TBoardHighlight*>(child);
    return linked;
}

void TBoardHighlight::RenderRing(QImage& image, TColor color, float intensity, bool whiteCore) {
    const int W = image.width();
    const int H = image.height();
    // No ellipse fits a single row or column (its scale would divide by zero).
    if (W < 2 || H < 2)
        return;
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const float sx = 2.0f / float(W - 1);
    const float sy = 2.0f / float(H - 1);
    const float ring[3] = {float((color >> 16) & 0xFF), float((color >> 8) & 0xFF),
                           float(color & 0xFF)}; // blue, green, red: the byte order in memory
    for (int r = 0; r < H; ++r) {
        uchar* row = image.scanLine(r);
        for (int c = 0; c < W; ++c) {
            const float x = float(c) * sx - 1.0f;
            const float y = float(r) * sy - 1.0f;
            const float d = x * x + y * y;
            if (d >= 1.0f)
                continue;
            uchar* pixel = row + 4 * c;
            uchar base[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
            float w;
            if (d < 0.5929f) {
                w = 0.16f;
            } else {
                w = 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
                if (whiteCore) {
                    w = 2.0f * w;
                    if (w > 1.0f) {
                        base[0] = base[1] = base[2] = 255;
                        base[3] = 0;
                        w = 2.0f - w;
                    }
                }
            }
            const float a = w * intensity;
            const float m = 1.0f - a;
            for (int k = 0; k < 3; ++k) {
                const float value = m * float(base[k]) + a * ring[k];
                pixel[k] = uchar(roundChannel(value));
            }
            pixel[3] = base[3];
        }
    }
}

void TBoardHighlight::BuildImages() {
    // At device pixels: on a high-density screen the ring is blended into the
    // photograph's own pixels there, not drawn small and enlarged.
    const qreal ratio = devicePixelRatio();
    QImage background(std::ceil(width() * ratio), std::ceil(height() * ratio),
                      QImage::Format_RGB32);
    background.setDevicePixelRatio(ratio);
    background.fill(tk::toQColor(clBtnFace));
    {
        QPainter painter(&background);
        if (const TBoardImage* board = ParentBoard())
            board->RenderArea(painter, geometry());
        else if (QWidget* parent = parentWidget())
            parent->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    m_restImage = background;
    RenderRing(m_restImage, m_ringColor, m_restIntensity, false);
    m_lookBackground = background;
    m_focusImage = QImage();
    m_litImage = QImage();
}

void TBoardHighlight::BuildLookImages() const {
    if (m_lookBackground.isNull())
        return;
    m_focusImage = m_lookBackground;
    m_litImage = m_lookBackground;
    m_lookBackground = QImage();
    RenderRing(m_focusImage, m_ringColor, m_focusIntensity, true);
    RenderRing(m_litImage, m_ringColor, m_litIntensity, false);
}

void TBoardHighlight::paintEvent(QPaintEvent*) {
    if (!m_built) {
        BuildImages();
        const TBoardImage* board = ParentBoard();
        m_boardMenu = board ? board->Menu() : nullptr;
        if (board)
            RegisterMenu();
        m_built = true;
        // The first frame shows only the rest look; the others are made as
        // soon as it is on screen, well before a hover needs them.
        QTimer::singleShot(0, this, &TBoardHighlight::BuildLookImages);
        // Likewise what building the popup would wait for is readied then,
        // not on the first hover.
        if (m_createPopup)
            QTimer::singleShot(0, this, [this] { TPopupForm::PrepareAhead(this); });
    } else if (m_restImage.devicePixelRatio() != devicePixelRatio()) {
        // The window moved to a screen of another density: rings made for the
        // old one would show blurred or blocky.
        BuildImages();
    }
    const QImage& image = m_active && m_lit   ? FocusImage()
                          : m_active || m_lit ? LitImage()
                                              : m_restImage;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

void TBoardHighlight::enterEvent(QEnterEvent* event) {
    tk::Control::enterEvent(event);
    if (EnteredByNoHand()) {
        // The toolkit now takes the pointer for inside the hot spot and will
        // tell of no other entering when it really comes: its first motion
        // here counts as the entering.
        m_enterAwaitsMotion = true;
        setMouseTracking(true);
        return;
    }
    MouseEnter(false);
}

bool TBoardHighlight::EnteredByNoHand() const {
    // Under XWayland, a popup that goes away while the pointer rests on a
    // native Wayland window leaves the X server's pointer where it last saw
    // it, and the hot spot below hears that it was entered: no hand moved.
    TBoardImage* board = ParentBoard();
    if (!board || !board->PointerLeftAt())
        return false;
    if (tk::PointerState::now().position == *board->PointerLeftAt())
        return true;
    board->setPointerLeftAt(std::nullopt); // the pointer has moved since
    return false;
}

void TBoardHighlight::mouseMoveEvent(QMouseEvent* event) {
    tk::Control::mouseMoveEvent(event);
    if (!m_enterAwaitsMotion)
        return;
    m_enterAwaitsMotion = false;
    setMouseTracking(false);
    if (TBoardImage* board = ParentBoard())
        board->setPointerLeftAt(std::nullopt);
    MouseEnter(false);
}

void TBoardHighlight::leaveEvent(QEvent* event) {
    tk::Control::leaveEvent(event);
    if (m_enterAwaitsMotion) {
        m_enterAwaitsMotion = false;
        setMouseTracking(false);
    }
    MouseLeave(false);
}

void TBoardHighlight::MouseEnter(bool forwarded) {
    if (m_lit)
        return;
    m_lit = true;
    update();
    if (m_createPopup)
        ShowPopup();
    if (!forwarded && ParentBoard())
        for (TBoardHighlight* linked : LinkedHighlights())
            linked->MouseEnter(true);
}

void TBoardHighlight::MouseLeave(bool forwarded) {
    if (!m_lit)
        return;
    if (m_popup && !m_pinned) {
        // Left, top inside; right, bottom outside: QRect::contains says the same.
        if (m_popup->OuterRect().contains(QCursor::pos())) {
            // The user moved from the highlight onto its popup; its frame may
            // hide the way out, so the pointer is followed from here.
            m_popup->CloseOnLeave = true;
            PinGroup();
            m_popup->HoverWatch()->follow();
        } else {
            // Closed at once unless the pointer is on its way to the popup.
            m_popup->HoverWatch()->groupLeft(QCursor::pos());
        }
    }
    if (!forwarded && ParentBoard())
        for (TBoardHighlight* linked : LinkedHighlights())
            linked->MouseLeave(true);
}

void TBoardHighlight::Click() {
    tk::Control::Click();
    PinGroup();
}

void TBoardHighlight::PinGroup() {
    if (m_popup) {
        m_pinned = true;
        SetMenuCheck(true);
    }
    if (ParentBoard()) {
        for (TBoardHighlight* linked : LinkedHighlights()) {
            if (!linked->m_popup)
                continue;
            linked->m_pinned = true;
            linked->SetMenuCheck(true);
            linked->m_popup->activateWindow();
            linked->m_popup->setFocus();
        }
    }
}

void TBoardHighlight::UnpinGroup() {
    const QList<TBoardHighlight*> group =
        ParentBoard() ? LinkedHighlights() : QList<TBoardHighlight*>{this};
    for (TBoardHighlight* member : group) {
        if (!member->m_popup)
            continue;
        member->m_pinned = false;
        member->m_popup->CloseOnLeave = false;
        member->SetMenuCheck(false);
    }
}

bool TBoardHighlight::GroupContains(QPoint global) const {
    const auto contains = [global](const TBoardHighlight* member) {
        return member->isVisible() && member->rect().contains(member->mapFromGlobal(global));
    };
    const QList<TBoardHighlight*> group = LinkedHighlights();
    return contains(this) || std::any_of(group.cbegin(), group.cend(), contains);
}

void TBoardHighlight::SetActive(bool active, bool propagate) {
    m_active = active;
    raise();
    update();
    if (!propagate || !ParentBoard())
        return;
    // Raising a sibling moves it to the end of the child list: stay at the
    // same index, and count one child fewer to visit.
    QWidget* parent = parentWidget();
    int remaining = int(childWidgets(parent).size());
    int index = 0;
    while (remaining > 0) {
        const QList<QWidget*> children = childWidgets(parent);
        if (index >= children.size())
            break;
        QWidget* child = children[index];
        --remaining;
        if (child != this && isLinkedWith(child))
            static_cast<TBoardHighlight*>(child)->SetActive(active, false);
        else
            ++index;
    }
}

void TBoardHighlight::PopupClosed() {
    SetMenuCheck(false);
    if (m_popup)
        m_popup->CloseOnLeave = false;
    m_lit = false;
    update();
    if (ParentBoard()) {
        for (TBoardHighlight* linked : LinkedHighlights()) {
            linked->m_lit = false;
            linked->update();
        }
    }
}

void TBoardHighlight::setRadioPanel(TRadioPanel* panel) {
    if (panel == m_radioPanel)
        return;
    if (!panel) {
        m_radioPanel = nullptr;
        return;
    }
    // One panel is shared only by linked highlights.
    if (QWidget* parent = parentWidget()) {
        for (QWidget* child : childWidgets(parent)) {
            if (child == this || !tk::isExactClass(child, "TBoardHighlight"))
                continue;
            const auto* other = static_cast<const TBoardHighlight*>(child);
            if (other->m_radioPanel == panel &&
                (other->m_title != m_title || other->m_highlightType != m_highlightType))
                return;
        }
    }
    m_radioPanel = panel;
}

void TBoardHighlight::ShowPopup() {
    if (m_popup) {
        if (m_popup->isHidden())
            m_pinned = false; // a popup shown again starts unpinned
        m_popup->show();
        m_popup->raise();
        m_popup->activateWindow();
        return;
    }
    // A linked highlight may own the group's popup; the forwarded enter shows it.
    const int tag = int(m_highlightType);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == m_displayTitle && tk::tag(window) == tag)
            return;
    m_popup = new TPopupForm(this);
    m_pinned = false;
    m_popup->ShowAndFocus();
}

void TBoardHighlight::RegisterMenu() {
    if (!m_boardMenu)
        return;
    const QString caption = HighlightMenu::topLevelCaption(m_highlightType);
    QAction* topLevel = nullptr;
    for (QAction* item : m_boardMenu->actions()) {
        if (item->text() == caption) {
            topLevel = item;
            break;
        }
    }
    if (topLevel && topLevel->menu()) {
        for (const QAction* entry : topLevel->menu()->actions())
            if (entry->text() == m_title)
                return; // a linked highlight made the entry
    } else {
        topLevel = HighlightMenu::topLevelItem(m_boardMenu, m_highlightType);
    }
    if (m_title.isEmpty())
        return;
    QAction* entry = HighlightMenu::addEntry(m_boardMenu, topLevel, m_title, m_identTitle);
    HighlightMenu::setHighlight(entry, this);
    connect(entry, &QAction::triggered, this, [this, entry] {
        // Qt has already flipped a checkable entry's mark; the click decides on the old one.
        if (entry->isCheckable())
            entry->setChecked(!entry->isChecked());
        MenuClick(entry);
    });
}

void TBoardHighlight::SetMenuCheck(bool checked) {
    QAction* entry = HighlightMenu::findEntry(m_boardMenu, m_highlightType, m_title);
    if (!entry)
        return;
    // Checkable only while checked: styles draw an empty box beside every
    // checkable entry, where a mark should show only for a pinned popup.
    if (checked)
        entry->setCheckable(true);
    entry->setChecked(checked);
    if (!checked)
        entry->setCheckable(false);
}

void TBoardHighlight::MenuClick(QObject* sender) {
    const auto* item =
        tk::isExactClass(sender, "QAction") ? static_cast<QAction*>(sender) : nullptr;
    if (item && item->isChecked()) {
        if (m_popup) {
            m_popup->close();
        } else if (ParentBoard()) {
            for (TBoardHighlight* linked : LinkedHighlights())
                if (linked->m_popup)
                    linked->MenuClick(sender);
        }
        return;
    }
    MouseEnter(false);
    PinGroup();
    MouseLeave(false);
}

void TBoardHighlight::ShowPrevious() {
    Step(-1);
}

void TBoardHighlight::ShowNext() {
    Step(+1);
}

void TBoardHighlight::Step(int direction) {
    if (!m_boardMenu)
        return;
    QAction* entry = HighlightMenu::findEntry(m_boardMenu, m_highlightType, m_title);
    if (!entry)
        return;
    const QList<QAction*> items = static_cast<QMenu*>(entry->parent())->actions();
    const int n = int(items.size());
    const int p = int(items.indexOf(entry));
    if (m_popup)
        m_popup->close();
    // Items that no highlight made are passed over; with none but the starting
    // entry the walk comes round to it and opens it again.
    for (int k = 1; k <= n; ++k) {
        const int index = ((p + direction * k) % n + n) % n;
        if (TBoardHighlight* target = HighlightMenu::highlightOf(items[index])) {
            target->MenuClick(this);
            return;
        }
    }
}
