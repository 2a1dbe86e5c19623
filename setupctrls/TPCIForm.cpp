#include "TPCIForm.h"

#include "Anchors.h"
#include "Fonts.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 73;
}

TPCIForm::TPCIForm(QWidget* owner, const QString& cardName)
    : SupporterWindow(owner, QStringLiteral("PCIForm"),
                      cardName + QStringLiteral(" Cards installed")) {
    // Shown before it has controls, so the user sees it while the driver is asked.
    show();

    PCIMemo = new QPlainTextEdit(this);
    PCIMemo->setObjectName(QStringLiteral("PCIMemo"));
    PCIMemo->setGeometry(8, 8, 305, 89);
    PCIMemo->setFont(tk::designFont(QStringLiteral("Tahoma"), tk::pointsToPixels(10), true));
    PCIMemo->setReadOnly(true);
    PCIMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PCIMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    PCIMemo->show();

    // Centred in the window's outer width of that moment; not centred again after fitting.
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry((kInitialOuterSize.width() - kButtonWidth) / 2, 105, kButtonWidth, 25);
    setCancelButton(CloseButton);
    CloseButton->show();
    setTabOrder(CloseButton, PCIMemo);
    CloseButton->setFocus();

    fitToControls();
    tk::Anchors::set(PCIMemo, akLeft | akTop | akRight | akBottom);
    tk::Anchors::set(CloseButton, akBottom);
}
