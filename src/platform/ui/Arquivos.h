#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// `partes` joined by " - ", with the characters a file name cannot hold ("/", ":", ...) made "-".
QString nomeDeArquivo(const QStringList& partes);

// Asks where to save, proposing `nome` + `sufixo` in the user's documents folder; empty when the
// user gives up.
QString ondeSalvar(QWidget* parent, const QString& titulo, const QString& nome, const QString& sufixo,
                   const QString& filtro);

// Asks which file to open, from the user's documents folder; empty when the user gives up.
QString ondeAbrir(QWidget* parent, const QString& titulo, const QString& filtro);

// A short note in a status line along the bottom of the window of `perto`, that goes away by
// itself after a few seconds: no box to click, and the mouse reaches what it covers.
void avisaBreve(QWidget* perto, const QString& texto);

// The note that window shows now; empty when none.
QString avisoBreve(const QWidget* janela);

} // namespace ui
