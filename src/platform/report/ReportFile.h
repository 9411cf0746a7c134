#pragma once

#include <QString>

#include <optional>

namespace report {

class Report;

// A closed report kept as a file of its own, to be opened in the preview and printed again later,
// page for page as it was: its settings and every placed text. The format is described in
// docs/formato-relatorio.md; a file starts with the line "RETAGUARDA-RELATORIO <version>".
// 2: pictures (charts) beside the texts; files of version 1 have none and open as they did.
inline constexpr int reportFileVersion = 2;
inline constexpr const char* reportFileSuffix = ".relatorio";

bool saveReport(const Report& report, const QString& path);

// The report in the file; nothing when it cannot be read, is no report, is damaged or was written
// by a newer version, and then `error` says so in words for the user.
std::optional<Report> loadReport(const QString& path, QString* error);

}
