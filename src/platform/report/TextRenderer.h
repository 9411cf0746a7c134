#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

namespace report {

class Report;

// The report as plain text, one string per page: linesPerPage lines joined by '\n', each padded with
// spaces to the report's columns (longer only where a line's texts cannot all fit in them).
// Text has no pitches, so every character takes one default-pitch cell and keeps its anchor: a left text
// starts at its column, a right one ends on it, a centred one is centred on it. Bold is not marked.
// Narrow pitches take more room here than on paper, so texts of a line never overwrite each other: one
// that would cover an earlier one moves right, a space past it, and one that would then run past the
// last column moves left with those before it, a space apart. Leading and trailing spaces take no room
// (a padded amount keeps what lies under its padding, as on paper).
QStringList pageTexts(const Report& report);

// All pages in one UTF-8 file, separated by form feeds.
bool saveText(const Report& report, const QString& path);
bool saveText(const Report& report, QIODevice& device); // an open device: a file, a buffer, standard output

}
