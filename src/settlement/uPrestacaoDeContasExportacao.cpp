// Every grid of the window can be taken to a spreadsheet from its context menu.
#include "platform/db/Dataset.h"
#include "platform/format/Relogio.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QDate>
#include <QTabWidget>

namespace {

// The titles of the tabs the grid stands in, outermost first ("ESTOQUE", "DEVOLUÇÕES").
QStringList abas(const QWidget* grade)
{
    QStringList titulos;
    for (const QWidget* w = grade; w && w->parentWidget(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget());
            tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0)
            titulos.prepend(tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w))).remove(QLatin1Char('&')));
    return titulos;
}

} // namespace

void TfrmPrestacaoDeContas::ligaExportacao()
{
    for (ui::DBGrid* grade : findChildren<ui::DBGrid*>())
        ui::ofereceCsv(grade, [this, grade] {
            return ui::nomeDeArquivo(QStringList{QStringLiteral("Rota %1").arg(settlement->rota())} + abas(grade)
                                     + QStringList{relogio::hoje().toString(QStringLiteral("yyyy-MM-dd"))});
        });
}
