#pragma once

#include <QString>
#include <QStringView>

namespace formats {

// Text from outside a document (a company or card name) as RTF that shows it
// literally: "\", "{" and "}" escaped, and everything outside printable ASCII
// as \uN? (N the signed 16-bit code unit, "?" its one fallback character, as
// \uc1 counts), so no input can open a group or start a control word.
QString rtfEscaped(QStringView text);

} // namespace formats
