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

// A short note beside `perto` that goes away by itself: no box to click.
void avisaBreve(QWidget* perto, const QString& texto);

} // namespace ui
