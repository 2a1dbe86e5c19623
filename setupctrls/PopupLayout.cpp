/*
 * Places the parts from the client's bottom edge upwards, so height added by the minimum ends up
 * above the memo.
 */
#include "PopupLayout.h"

#include <algorithm>

namespace {

// Below the page: a 1-pixel gap, the memo, 6 pixels, the buttons, the status bar.
constexpr int kBelowMemo = 1 + 6 + PopupLayout::kButtonHeight + PopupLayout::kStatusHeight;

} // namespace

// kNoPage is an outer size, so only that case takes the frame off.
QSize PopupLayout::wanted(std::optional<QSize> page, int memoHeight, const QMargins& frame) {
    return page ? QSize(page->width(), page->height() + memoHeight + kBelowMemo)
                : kNoPage.shrunkBy(frame);
}

// With 4 pixels of frame all round, 100 × 80 is 108 × 88 outside, raised to 194 × 122, and 186 ×
// 114 comes back.
QSize PopupLayout::client(QSize wanted, const QMargins& frame) {
    const QSize outer = wanted.grownBy(frame);
    return QSize(std::max(kMinimumWidth, outer.width()), std::max(kMinimumHeight, outer.height()))
        .shrunkBy(frame);
}

QRect PopupLayout::status() const {
    return QRect(0, m_client.height() - kStatusHeight, m_client.width(), kStatusHeight);
}

QRect PopupLayout::previous() const {
    return QRect(6, buttonTop(), kButtonWidth, kButtonHeight);
}

QRect PopupLayout::next() const {
    return QRect((m_client.width() - kButtonWidth) / 2, buttonTop(), kButtonWidth, kButtonHeight);
}

QRect PopupLayout::done() const {
    // 64 is the button's width plus a 6-pixel right margin.
    return QRect(m_client.width() - 64, buttonTop(), kButtonWidth, kButtonHeight);
}

QRect PopupLayout::memo() const {
    return QRect(6, buttonTop() - 6 - m_memoHeight, m_client.width() - 12, m_memoHeight);
}
