// The window's reports: "Relação de Fichas" and "Ficha" on the sales tab, "Cobranças", "Despesas"
// and "Prestaçao de Contas" on their tabs, each previewed before printing.
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Contas.h"
#include "settlement/reports/Fichas.h"
#include "settlement/uPrestacaoDeContas.h"
#include "shell/Sessao.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>

namespace {

// While alive, the user's input to `janela` is dropped: the window repaints between two sheets of
// "Relação de Fichas", but nothing in it starts another report or changes the route meanwhile.
// Other windows (the preview) take input as usual.
class EntradaRetida : public QObject {
public:
    // Installed on the application, the filter sees events before any widget does, so one object
    // covers every child of the window. The destructor takes it off again, which ties the blocking
    // to a scope.
    explicit EntradaRetida(QWidget* janela) : m_janela(janela) { qApp->installEventFilter(this); }
    ~EntradaRetida() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            // True swallows the event. window() leads from any button or grid to its top-level
            // window, so children of m_janela match and a separate preview window does not. The
            // isWidgetType test must come first, since the cast is valid only for widgets.
            return alvo->isWidgetType() && static_cast<QWidget*>(alvo)->window() == m_janela;
        // Painting and timers fall through here, which is what lets the progress bar redraw.
        default:
            return false;
        }
    }

private:
    QWidget* m_janela;
};

} // namespace

// Connects buttons and a menu created by the methods that build the tabs, so those must have run
// before.
void TfrmPrestacaoDeContas::ligaRelatorios()
{
    connect(btnImprimir, &QToolButton::clicked, this, [this] { btnImprimirClick(); });
    // Found by object name: the action must keep the name "Imprimir1".
    connect(PopupMenu2->findChild<QAction*>(QStringLiteral("Imprimir1")), &QAction::triggered, this,
            [this] { Imprimir1Click(); });
    connect(AdvGlowButton1, &QToolButton::clicked, this, [this] { AdvGlowButton1Click(); });
    connect(AdvGlowButton3, &QToolButton::clicked, this, [this] { AdvGlowButton3Click(); });
    connect(AdvGlowButton4, &QToolButton::clicked, this, [this] { AdvGlowButton4Click(); });
    // after the window's own closing, which drops what waits
    connect(settlement, &Settlement::livre, this, [this] {
        // The member is emptied before the report runs, so a further livre signal during it cannot
        // start it twice. If the window is no longer visible, the report is dropped.
        if (auto relatorio = std::exchange(m_relatorioPendente, nullptr); relatorio && isVisible())
            ui::guarded(relatorio);
    });
}

// Runs the report at once, or keeps it until the settlement signals livre. Only one can wait: a
// second request replaces the first.
void TfrmPrestacaoDeContas::imprimeQuandoLivre(std::function<void()> relatorio)
{
    if (settlement->ocupado())
        m_relatorioPendente = std::move(relatorio);
    else
        ui::guarded(relatorio);
}

// Called inside the report lambdas, so the time is that of the run, not of the click. Without a
// route the name stays empty and qryLista is not read.
relatorios::Cabecalho TfrmPrestacaoDeContas::cabecalho() const
{
    const QString rota = settlement->temRota() ? settlement->qryLista->asString(QStringLiteral("vendedor")) : QString();
    return {rota, uLogin::USUARIO, relogio::agora()};
}

void TfrmPrestacaoDeContas::btnImprimirClick()
{
    imprimeQuandoLivre([this] {
        // Declared before the gauge guard and so destroyed after it: the bar is hidden first, then
        // input returns, also when the report throws.
        const EntradaRetida retida(this);
        const auto escondeGauge = qScopeGuard([this] { Gauge1->hide(); });
        // Step 0 opens the bar and later steps move it. With 30 sheets, (0, 30) sets the range and
        // shows it, and (12, 30) sets the value to 12.
        const auto progresso = [this](int atual, int total) {
            if (atual == 0) {
                Gauge1->setRange(0, total);
                Gauge1->setValue(0);
                Gauge1->show();
            } else {
                Gauge1->setValue(atual);
            }
            // Repaints between sheets, but would also deliver clicks and keys; that is why retida
            // has to be alive here.
            QCoreApplication::processEvents();
        };
        relatorios::RelacaoDeFichas(*settlement->qryPedidos, cabecalho(), progresso, this);
    });
}

void TfrmPrestacaoDeContas::Imprimir1Click()
{
    imprimeQuandoLivre([this] { relatorios::Ficha(*settlement->qryPedidos, cabecalho(), this); });
}

void TfrmPrestacaoDeContas::AdvGlowButton1Click()
{
    imprimeQuandoLivre([this] {
        // Runs before the report reads the two datasets. Inside the lambda it also waits for a
        // busy settlement, and if it throws, nothing is printed.
        settlement->Cobranca();
        relatorios::Cobrancas(*settlement->qryCobrancas, *settlement->memCobranca, cabecalho(), this);
    });
}

void TfrmPrestacaoDeContas::AdvGlowButton3Click()
{
    imprimeQuandoLivre([this] { relatorios::Despesas(*settlement->qryDespesas, *settlement->memDespesas, cabecalho(), this); });
}

void TfrmPrestacaoDeContas::AdvGlowButton4Click()
{
    // Prints from the two sum lists shown beside the expenses and the collections, not from the
    // single entries.
    imprimeQuandoLivre(
        [this] { relatorios::PrestacaoDeContas(*settlement->memDespesas, *settlement->memCobranca, cabecalho(), this); });
}
