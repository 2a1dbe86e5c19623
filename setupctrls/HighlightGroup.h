#pragma once

#include "HighlightKinds.h"
#include "PopupMode.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;
class QObject;
class TBoardHighlight;
class TBoardImage;
class TPopupForm;

// One link group: the highlights on one board image with equal Title and
// type (or a highlight whose parent is not a board image, alone), which
// light, pin and close together and share one popup, one menu entry and one
// popup mode. The board owns its groups; a highlight elsewhere owns its own.
// The highlights' published operations forward here.
class HighlightGroup {
public:
    HighlightGroup(TBoardImage* board, const QString& title, THighlightType type);
    explicit HighlightGroup(TBoardHighlight* alone);

    bool isKey(const QString& title, THighlightType type) const {
        return title == m_title && type == m_type;
    }
    // Whether `candidate` belongs here: a highlight (exact class) on the same
    // board, with this title (exact, ampersands included) and type.
    bool admits(const QObject* candidate) const;
    // In the board's child order; the lone highlight for a group off a board.
    QList<TBoardHighlight*> members() const;
    bool onBoard() const { return m_board != nullptr; }

    TPopupForm* popup() const;
    // The popup if `highlight` built it, else null.
    TPopupForm* popupOf(const TBoardHighlight* highlight) const;
    // The entry in the menu bar, found as the menu lookups find it.
    QAction* menuEntry() const;
    const PopupMode& mode() const;

    // The pointer entered or left `from`; `forwarded` marks the notification
    // that the group passes on to each member, which is not passed on again.
    void enter(TBoardHighlight* from, bool forwarded);
    void leave(TBoardHighlight* from, bool forwarded);
    // Shows `from`'s popup, built on first need; a window of the group's
    // caption and tag that exists already builds no second one.
    void showPopup(TBoardHighlight* from);
    // Kept on screen for good (click, menu, Previous, Next, start message).
    void pin();
    // The pointer left the group onto the popup: kept until it leaves that.
    void pinUntilLeave();
    // The pointer came back from the popup onto the group.
    void backOnGroup();
    // The mode alone, without focus: for programs that drive the popup.
    void setPinned(bool pinned);
    // The popup reports that it was shown, however that came about.
    void popupShown(const TPopupForm* popup);
    // The popup reports that it closed, whichever way.
    void popupClosed();
    void closePopup();
    // Activation of the popup: the initiator is raised first, then the others
    // in child order, so the whole group ends above the other highlights.
    void setActive(TBoardHighlight* initiator, bool active);
    // As if the pointer entered `from`, it was clicked and the pointer left.
    void openPinned(TBoardHighlight* from);
    // The menu entry chosen: a pinned popup closes, anything else opens pinned.
    void toggleFromMenu(TBoardHighlight* from);
    // Previous (-1) or Next (+1) from the popup that `from` built: closes it
    // and opens the neighbouring entry's group, pinned, within the same menu.
    void step(TBoardHighlight* from, int direction);
    // Whether `global` lies on a shown member.
    bool contains(QPoint global) const;
    // `from` changed its title or type and now belongs to `to`: the popup it
    // built goes along, with its mode, where `to` has none.
    void handOver(const TBoardHighlight* from, HighlightGroup& to);

private:
    // The menu's check mark and the keyboard focus follow a new pin.
    void pinned();
    void showMenuCheck();

    TBoardImage* m_board = nullptr;
    TBoardHighlight* m_alone = nullptr;
    // The key on a board (a lone highlight's group has none: it is its own).
    QString m_title;
    THighlightType m_type = htSettings;
    QPointer<TPopupForm> m_popup;
    PopupMode m_mode;
};
