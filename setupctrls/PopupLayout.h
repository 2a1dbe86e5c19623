#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// How large a popup is and where its parts stand, in its client coordinates:
// its page (the radio panel) on top, below it a 1-pixel gap, the instruction
// memo, 6 pixels, Previous, Next and Done, and the status bar. Sized by the
// outer rectangle: at least kMinimumWidth × kMinimumHeight with the window
// system's frame; a popup without a page is kNoPage outside.
class PopupLayout {
public:
    static constexpr int kMinimumWidth = 194;
    static constexpr int kMinimumHeight = 122;
    static constexpr int kDefaultMemoHeight = 58;
    static constexpr QSize kNoPage{194, 141};
    static constexpr int kStatusHeight = 19;
    static constexpr int kButtonWidth = 58;
    static constexpr int kButtonHeight = 25;

    // The client size that `page` (the panel's size, or none) and a memo of
    // `memoHeight` take, before the minimum applies.
    static QSize wanted(std::optional<QSize> page, int memoHeight, const QMargins& frame);
    // `wanted` grown to the minimum outer size with `frame`.
    static QSize client(QSize wanted, const QMargins& frame);

    // The parts of a popup of `client` size with a memo of `memoHeight`.
    PopupLayout(QSize client, int memoHeight) : m_client(client), m_memoHeight(memoHeight) {}
    QRect status() const;
    QRect previous() const;
    QRect next() const;
    QRect done() const;
    QRect memo() const;

private:
    int buttonTop() const { return m_client.height() - 44; }

    QSize m_client;
    int m_memoHeight;
};
