#pragma once

class QObject;

namespace tk {

// Controls that share one handler are told apart by their tag. Kept as a
// dynamic property so plain Qt widgets and our own controls carry it alike.
int tag(const QObject* object);
void setTag(QObject* object, int value);

} // namespace tk
