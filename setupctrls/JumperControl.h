#pragma once

class QWidget;

// What a radio panel and a screen reader need of a jumper (TTwoJumper is the
// one kind there is), so that both stand below the jumper.
class JumperControl {
public:
    virtual QWidget* jumperWidget() = 0;
    virtual bool Closed() const = 0;
    virtual void setClosed(bool closed) = 0;
    // The user's click: toggles, applies the panel's radio rule, then OnClick.
    virtual void Click() = 0;

protected:
    ~JumperControl() = default;
};
