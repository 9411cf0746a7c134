#pragma once

#include <QByteArray>
#include <QString>

namespace report {

class Report;

// Pages from..to (1-based) as ESC/P for an Epson dot-matrix printer: reset, code page 850 in
// character table 1, lines of 1/linesPerInch inch and a form of linesPerPage lines; each text at its
// place on paper (as the preview draws it, in sixtieths of an inch from the left margin), in its pitch
// (10, 12, 15, 17 or 20 characters per inch) and boldness; a line feed per line and a form feed per
// page. Accented letters go in code page 850 (a report that prints without accents has none left);
// a character the code page lacks goes as its plain letter, or '?'.
QByteArray escP(const Report& report, int from, int to);

// Where text printing goes: a CUPS queue, sent raw, or a device file such as /dev/usb/lp0 (a path);
// empty when there is no text printer. Start-up sets it from the settings file.
void setTextPrinter(const QString& destination);
QString textPrinter();

// Sends `bytes` as they are: to the device file, or with `lp -d QUEUE -o raw`. On failure `error`
// says why in words for the user.
bool sendToTextPrinter(const QString& destination, const QByteArray& bytes, QString* error);

}
