#pragma once

#include "SetupCtrls.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QMenu;
class TSetupSupporter;
namespace tk {
class CheckBox;
}

// The settings program's main window: the board page of the card and the
// filter page whose check boxes, "Filter All" box and jumper drawings stay in
// step. Its content is described in template.cpp.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Runs once all components exist.
    void FormCreate();

    // The client area: parent of every control on the window.
    QWidget* clientArea() const { return m_client; }

    // Filter page handlers; each takes the control that raised the event.
    void FilterCheckClick(QObject* sender);
    void FilterAllCheckClick(QObject* sender);
    void FilterJumperClick(QObject* sender);

    // Menu handlers.
    void Exit2Click();
    void Howtousethisprogram1Click();
    void TechnicalSupport1Click();

    TBoardImage* BoardImage1 = nullptr;
    TRadioPanel* FilterPanel = nullptr;
    TRadioPanel* ConnectorPanel = nullptr;
    tk::CheckBox* FilterAllCheck = nullptr;
    TSetupSupporter* SetSup = nullptr;

    std::array<tk::CheckBox*, 16> FilterChecks{};
    std::array<TTwoJumper*, 16> FilterJumpers{};
    bool FilterUpdating = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createContent();
    void createBoard();
    void createSupporter();
    void createFilterPage();
    void createMenu();

    QWidget* m_client;
};
