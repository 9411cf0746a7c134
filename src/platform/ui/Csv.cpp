/*
 * Turns what a grid shows into CSV text, puts that text in a file and offers the export in the
 * grid's context menu. The menu action works out the proposed name and the text when it is
 * triggered, so both reflect the grid at that moment; the user then picks a path and the file is
 * written there. An empty path ends the export without a message.
 */
#include "platform/ui/Csv.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QMenu>
#include <QSaveFile>

namespace ui {
namespace {

QString campo(QString texto)
{
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return texto;
    // Quotes inside are doubled: a"b;c goes out as "a""b;c".
    return QLatin1Char('"') + texto.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

QString csv(const DBGrid& grade)
{
    const QAbstractItemModel* m = grade.model();
    QList<int> colunas;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grade.isColumnHidden(c))
            colunas.append(c);
    QString out;
    const auto linha = [&](const std::function<QString(int)>& texto) {
        QStringList campos;
        for (int c : colunas)
            campos.append(campo(texto(c)));
        out += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    linha([&](int c) { return m->headerData(c, Qt::Horizontal).toString(); });
    for (int r = 0; r < m->rowCount(); ++r)
        linha([&](int c) { return m->index(r, c).data().toString(); });
    return out;
}

bool gravaCsv(const DBGrid& grade, const QString& caminho)
{
    return gravaCsv(csv(grade), caminho);
}

bool gravaCsv(const QString& texto, const QString& caminho)
{
    // Writes go to a temporary file, so an existing file at that path keeps its content until
    // commit().
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    arquivo.write("\xEF\xBB\xBF");
    arquivo.write(texto.toUtf8());
    // A failed write above makes commit() return false, which is why neither write is checked on
    // its own.
    return arquivo.commit();
}

void exportaCsv(QWidget* perto, const QString& nome, const QString& texto)
{
    const QString caminho = ondeSalvar(perto->window(), QStringLiteral("Exportar para CSV"), nome, QStringLiteral(".csv"),
                                       QStringLiteral("Planilha CSV (*.csv)"));
    if (caminho.isEmpty())
        return;
    if (gravaCsv(texto, caminho))
        avisaBreve(perto, QStringLiteral("Exportado para %1").arg(caminho));
    else
        Prompt::warning(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
}

void ofereceCsv(DBGrid* grade, std::function<QString()> nome)
{
    QAction* exportar = grade->contextMenu()->addAction(QStringLiteral("Exportar para CSV..."));
    exportar->setObjectName(QStringLiteral("ExportarCsv"));
    // With the grid as context object, the connection ends with it and the captured pointer is not
    // used afterwards.
    QObject::connect(exportar, &QAction::triggered, grade, [grade, nome] { exportaCsv(grade, nome(), csv(*grade)); });
}

} // namespace ui
