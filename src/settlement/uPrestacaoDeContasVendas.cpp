// The "VENDAS" tab's sheet commands: typing a new sheet, correcting one, removing duplicate lines.
#include "settlement/uPrestacaoDeContas.h"

#include "orders/uNovaVenda.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "settlement/Duplicidade.h"
#include "settlement/Settlement.h"

#include <QCoreApplication>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>

namespace {
const QString kDuplicadosRetirados = QStringLiteral("Duplicados retirados com sucesso");
}

void TfrmPrestacaoDeContas::ligaVendas()
{
    connect(AdvGlowButton6, &QToolButton::clicked, this, ui::guard([this] { AdvGlowButton6Click(); }));
    connect(DBGrid1, &ui::DBGrid::activated, this, ui::guard([this] { Editar1Click(); }));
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
    if (p->active() && p->recNo() >= 0)
        ResolverDuplicados(int(p->asInt(QStringLiteral("id"))));
    ui::Prompt::info(kDuplicadosRetirados);
}

void TfrmPrestacaoDeContas::ResolverDuplicidade2Click()
{
    db::Query* p = settlement->qryPedidos;
    if (p->active()) {
        Gauge1->setMaximum(p->recordCount());
        Gauge1->setValue(0);
        Gauge1->show();
        p->first();
        p->disableControls();
        const auto fim = qScopeGuard([&] {
            p->enableControls();
            Gauge1->hide();
        });
        while (p->active() && !p->eof()) {
            ResolverDuplicados(int(p->asInt(QStringLiteral("id"))));
            p->next();
            Gauge1->setValue(p->recNo() + 1);
            QCoreApplication::processEvents();
        }
    }
    ui::Prompt::info(kDuplicadosRetirados);
    btnPesquisarClick();
}
