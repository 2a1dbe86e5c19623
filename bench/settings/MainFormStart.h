#pragma once

class TMainForm;
class QWidget;

// The settings program's start, step for step as its main() takes it, for
// the benchmarks that need the real window without the program's event loop.
namespace bench {

// Application name, design fonts and the default font; after QApplication.
void prepareApplication();

// The creation handler, then maximised over the work area.
void showMainForm(TMainForm& form);

// Whether the board has been painted with its three rings: each highlight
// builds its ring images in its first paint, which follows the board's.
bool boardPaintedWithRings(const TMainForm& form);

} // namespace bench
