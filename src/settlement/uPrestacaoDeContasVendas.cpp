// The "VENDAS" tab's sheet commands: typing a new sheet, correcting one, removing duplicate lines.
#include "settlement/uPrestacaoDeContas.h"

#include "orders/uNovaVenda.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "settlement/Duplicidade.h"
#include "settlement/Settlement.h"

#include <QCoreApplication>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>

namespace {

// The removal's report, with how many lines went.
void duplicadosRetirados(int removidas)
{
    ui::Prompt::info(QStringLiteral("Duplicados retirados com sucesso\nLinhas removidas: %1").arg(removidas));
}

} // namespace

void TfrmPrestacaoDeContas::ligaVendas()
{
    // Wrapped in ui::guard like the other slots here, so a failure in a command is dealt with in
    // one place.
    connect(AdvGlowButton6, &QToolButton::clicked, this, ui::guard([this] { AdvGlowButton6Click(); }));
    // Activating a row in the grid and choosing Editar1 in the popup menu both end in
    // Editar1Click.
    connect(DBGrid1, &ui::DBGrid::activated, this, ui::guard([this] { Editar1Click(); }));
    // The menu's actions are found by objectName. A name that matches none gives a null sender,
    // and that command stays unconnected.
    const auto item = [this](const char* name) { return PopupMenu2->findChild<QAction*>(QLatin1String(name)); };
    connect(item("Editar1"), &QAction::triggered, this, ui::guard([this] { Editar1Click(); }));
    connect(item("ResolverDuplicidade1"), &QAction::triggered, this, ui::guard([this] { ResolverDuplicidade1Click(); }));
    connect(item("ResolverDuplicidade2"), &QAction::triggered, this, ui::guard([this] { ResolverDuplicidade2Click(); }));
}

void TfrmPrestacaoDeContas::AdvGlowButton6Click()
{
    if (!settlement->temRota())
        return;
    const qint64 rota = settlement->rota();
    // rota is copied into the lambda, so the sheet is prepared for the route that was current at
    // the click. aposSalvar searches again, which brings the saved sheet into this list.
    ui::openScreen(this, frmNovaVenda, [this, rota](TfrmNovaVenda& f) {
        uNovaVenda::prepararNovaVenda(f, rota);
        f.aposSalvar = [this] { btnPesquisarClick(); };
    });
}

void TfrmPrestacaoDeContas::Editar1Click()
{
    db::Query* p = settlement->qryPedidos;
    if (!p->active() || p->isEmpty())
        return;
    // The id is read from the current row before the screen opens, and the lambda keeps its own
    // copy instead of going back to the cursor.
    const qint64 id = p->asInt(QStringLiteral("id"));
    const qint64 rota = settlement->rota();
    ui::openScreen(this, frmNovaVenda, [=, this](TfrmNovaVenda& f) {
        uNovaVenda::prepararEdicao(f, id, rota);
        f.aposSalvar = [this] { btnPesquisarClick(); };
    });
}

void TfrmPrestacaoDeContas::ResolverDuplicidade1Click()
{
    db::Query* p = settlement->qryPedidos;
    // With no current row there is nothing to ask about: the report says 0 lines and the list is
    // not searched again.
    if (!p->active() || p->recNo() < 0)
        return duplicadosRetirados(0);
    // Kept in a variable because btnPesquisarClick renews the list, and locate needs the id
    // afterwards to find the row again.
    const qint64 id = p->asInt(QStringLiteral("id"));
    if (!ui::Prompt::ask(QStringLiteral("Retirar as linhas repetidas da ficha %1?").arg(p->asString(QStringLiteral("ficha")))))
        return;
    const int removidas = ResolverDuplicados(int(id));
    duplicadosRetirados(removidas);
    // the list shows the sheet's new value, on the same sheet
    btnPesquisarClick();
    if (p->active())
        p->locate(QStringLiteral("id"), id);
}

void TfrmPrestacaoDeContas::ResolverDuplicidade2Click()
{
    db::Query* p = settlement->qryPedidos;
    int removidas = 0;
    if (p->active() && !p->isEmpty()) {
        if (!ui::Prompt::ask(QStringLiteral("Retirar as linhas repetidas de todas as fichas da rota?")))
            return;
        Gauge1->setMaximum(p->recordCount());
        Gauge1->setValue(0);
        Gauge1->show();
        p->first();
        p->disableControls();
        // Runs on leaving this block, also by an exception, so the grid is not left frozen nor the
        // gauge visible. It has already run when the report below appears.
        const auto fim = qScopeGuard([&] {
            p->enableControls();
            Gauge1->hide();
        });
        // active() is tested on each turn because processEvents, further down, can run other
        // handlers while the loop is under way.
        while (p->active() && !p->eof()) {
            removidas += ResolverDuplicados(int(p->asInt(QStringLiteral("id"))));
            p->next();
            Gauge1->setValue(p->recNo() + 1);
            // Lets the gauge repaint between sheets, as the loop holds the interface thread.
            QCoreApplication::processEvents();
        }
    }
    // Also reached with no list or an empty one, and then reports 0. Refusing the question returns
    // earlier, with no report and no new search.
    duplicadosRetirados(removidas);
    btnPesquisarClick();
}
