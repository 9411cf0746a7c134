#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace ui {

class DBGrid;

// The grid's visible columns and rows as spreadsheet programs in Brazil read them: the titles first,
// ";" between fields, values as the grid shows them (decimal comma), a field in quotes when it holds
// ";", quotes or a line break, lines ending in CR LF.
QString csv(const DBGrid& grade);

// The CSV in UTF-8 with a byte-order mark, written whole or not at all.
bool gravaCsv(const DBGrid& grade, const QString& caminho);
bool gravaCsv(const QString& csv, const QString& caminho);

// Asks where to save `texto` (a CSV), proposing `nome`, and writes it; a short note near `perto`
// says where it went, a message when it could not be written.
void exportaCsv(QWidget* perto, const QString& nome, const QString& texto);

// Adds "Exportar para CSV..." to the grid's context menu; `nome` proposes the file's name.
void ofereceCsv(DBGrid* grade, std::function<QString()> nome);

} // namespace ui
