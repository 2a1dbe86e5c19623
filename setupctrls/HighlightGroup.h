#pragma once

#include "HighlightKinds.h"
#include "HoverWatchOwner.h"
#include "PopupMode.h"

#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class GroupMember;
class PopupHoverWatch;
class QAction;
class QObject;
class QWidget;
class TPopupForm;
namespace ws {
class EnteringCheck;
}

// One link group: the hot spots on one board image with equal Title and
// type (or a hot spot whose parent is not a board image, alone), which
// light, pin and close together and share one popup, one menu entry and one
// popup mode. The board owns its groups; a hot spot elsewhere owns its own.
// The hot spots' published operations forward here. The group owns its
// popup's hover watch and acts on what the watch decides.
class HighlightGroup : public HoverWatchOwner {
public:
    // `entering` is the board's memory of where the pointer's position was
    // lost, which tells an entering no hand made.
    HighlightGroup(QWidget* board, ws::EnteringCheck* entering, const QString& title,
                   THighlightType type);
    explicit HighlightGroup(GroupMember* alone);
    ~HighlightGroup();
    HighlightGroup(const HighlightGroup&) = delete;
    HighlightGroup& operator=(const HighlightGroup&) = delete;

    bool isKey(const QString& title, THighlightType type) const {
        return title == m_title && type == m_type;
    }
    // Whether `candidate` belongs here: a hot spot (exact class) on the same
    // board, with this title (exact, ampersands included) and type.
    bool admits(const QObject* candidate) const;
    // In the board's child order; the lone hot spot for a group off a board.
    QList<GroupMember*> members() const;
    bool onBoard() const { return m_board != nullptr; }

    TPopupForm* popup() const;
    // The popup if `member` built it, else null.
    TPopupForm* popupOf(const GroupMember* member) const;
    // The entry in the menu bar, found as the menu lookups find it.
    QAction* menuEntry() const;
    const PopupMode& mode() const;
    // Follows the pointer while hovering keeps the popup open.
    PopupHoverWatch& hoverWatch();

    // The pointer entered or left `from`: the group's members light, and
    // the popup's fate is decided once.
    void enter(GroupMember* from);
    void leave(GroupMember* from);
    // The same for `from` alone (a notification a linked hot spot passed on).
    void enterAlone(GroupMember* from);
    void leaveAlone(GroupMember* from);
    // Shows `from`'s popup, built on first need; a window of the group's
    // caption and tag that exists already builds no second one.
    void showPopup(GroupMember* from);
    // Builds `from`'s popup ahead of its first use, held hidden for whichever
    // member asks first; none where the group has a window already.
    void buildAhead(GroupMember* from);
    // Kept on screen for good (click, menu, Previous, Next, start message).
    void pin();
    // The pointer left the group onto the popup: kept until it leaves that.
    void pinUntilLeave();
    // The mode alone, without focus: for programs that drive the popup.
    void setPinned(bool pinned);
    void closePopup();
    // Activation of the popup: the initiator is raised first, then the others
    // in child order, so the whole group ends above the other hot spots.
    void setActive(GroupMember* initiator, bool active);
    // As if the pointer entered `from`, it was clicked and the pointer left.
    void openPinned(GroupMember* from);
    // The menu entry chosen: a pinned popup closes, anything else opens pinned.
    void toggleFromMenu(GroupMember* from);
    // Previous (-1) or Next (+1) from the popup that `from` built: closes it
    // and opens the neighbouring entry's group, pinned, within the same menu.
    void step(GroupMember* from, int direction);
    // Whether `global` lies on a shown member.
    bool contains(QPoint global) const;
    // The popup reports that it closed, whichever way.
    void popupClosed();
    // `from` changed its title or type and now belongs to `to`: the popup it
    // built goes along, with its mode, where `to` has none.
    void handOver(const GroupMember* from, HighlightGroup& to);

    // HoverWatchOwner
    bool followsPointer() const override;
    bool closesOnLeave() const override;
    bool containsPoint(QPoint global) const override { return contains(global); }
    bool isMember(const QObject* object) const override;
    bool isPopup(const QObject* object) const override;
    bool popupExposed() const override;
    QRect popupOuterRect() const override;
    const QWidget* boardWindow() const override;
    void ontoPopup() override;
    void backOnGroup() override;
    void close() override { closePopup(); }
    void pointerPositionLost(QPoint at) override;

private:
    // Lights `member`; one that makes a popup shows it.
    bool light(GroupMember* member);
    // The hover decision for a lit group that the pointer left.
    void decideLeft(GroupMember* from);
    // Whether a window of the program has `from`'s caption and tag; popups
    // held ahead count only with `heldToo`.
    static bool formExists(const GroupMember* from, bool heldToo);
    // The popup reports that it was shown, however that came about.
    void popupShown();
    // The popup goes with the hot spot that built it.
    void popupGoing();
    void attach(TPopupForm* popup, GroupMember* builder);
    void detach();
    // The popup and the menu's check mark follow a change of the mode.
    void modeChanged();
    // The menu's check mark and the keyboard focus follow a new pin.
    void pinned();
    void showMenuCheck();

    QWidget* m_board = nullptr;
    ws::EnteringCheck* m_entering = nullptr;
    GroupMember* m_alone = nullptr;
    // The key on a board (a lone hot spot's group has none: it is its own).
    QString m_title;
    THighlightType m_type = htSettings;
    QPointer<TPopupForm> m_popup;
    // The member that built the popup (its parent).
    GroupMember* m_builder = nullptr;
    std::vector<QMetaObject::Connection> m_popupLinks;
    PopupMode m_mode;
    std::unique_ptr<PopupHoverWatch> m_watch;
};
