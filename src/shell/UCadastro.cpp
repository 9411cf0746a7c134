/*
 * Builds a registry window's toolbar and two tabs, and takes a record through loading, entry,
 * saving and cancelling. The id of the current list row goes into the record query's statement;
 * Novo, Editar, Salvar and Cancelar then act on that one query, and its changed signal decides
 * which buttons and entry controls are on. A derived constructor has to call defineRegistro()
 * before codigoEAtivo() and iniciaCadastro(), because both use the record query. Keys arrive
 * through FormKeyDown() and end in the same click methods as the buttons.
 */
#include "shell/UCadastro.h"

#include "platform/db/InputHold.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Watches one field for aoSair(). It is a child of the field it filters, so it lives exactly as
// long as that field and needs no owner of its own.
class SaidaDoCampo : public QObject {
public:
    SaidaDoCampo(QWidget* campo, std::function<void()> verifica) : QObject(campo), m_verifica(std::move(verifica))
    {
        campo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            // a message box or another window taking the focus is no leaving
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                db::InputHold::later(this, [this] { ui::guarded(m_verifica); });
        }
        // The event is only observed: true here would keep the field from handling its own loss of
        // focus.
        return false;
    }

private:
    std::function<void()> m_verifica;
};

} // namespace

TfrmCadastro::TfrmCadastro(QWidget* parent, const QString& titulo, const QString& abaDoRegistro,
                           const QString& abaDaLista)
    : TfrmModelo(parent), qryLista(new db::Query(this))
{
    setWindowTitle(titulo);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    montaBarra();
    montaAbas(abaDoRegistro, abaDaLista);
}

// The order of the botao() calls is the order on the bar, and the stretch after them pushes Sair
// to the right edge. A missing picture is no error: value() gives an empty icon for an index past
// the end of `imagens`.
std::tuple<ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*>
barraDeCadastro(QWidget* bar, const QVector<QIcon>& imagens)
{
    auto* barra = new QHBoxLayout(bar);
    barra->setContentsMargins(4, 2, 4, 2);
    barra->setSpacing(2);
    const auto botao = [&](const char* nome, const QString& texto, int imagem) {
        ui::GlowButton* b = paineis::botao(QLatin1String(nome), texto, imagens.value(imagem));
        barra->addWidget(b);
        return b;
    };
    auto* novo = botao("btnNovo", QStringLiteral("Novo"), 0);
    auto* alterar = botao("btnAlterar", QStringLiteral("Editar"), 1);
    auto* salvar = botao("btnSalvar", QStringLiteral("Salvar"), 2);
    auto* cancelar = botao("btnCancelar", QStringLiteral("Cancelar"), 3);
    auto* excluir = botao("btnExcluir", QStringLiteral("Excluir"), 4);
    barra->addStretch(1);
    ui::GlowButton* sair = paineis::botaoSair(imagens.value(6));
    barra->addWidget(sair);
    return {novo, alterar, salvar, cancelar, excluir, sair};
}

void TfrmCadastro::montaBarra()
{
    // Matched by position alone: all six have the same type, so a swapped pair would still compile
    // and wire the wrong button.
    std::tie(btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair) = barraDeCadastro(Panel1, ImagensHot);
}

// The record tab has to be added first, because the click methods switch tabs by number, 0 for the
// record and 1 for the list. The grid is bound to qryLista here, so that query is made earlier, in
// the constructor's initialiser list.
void TfrmCadastro::montaAbas(const QString& abaDoRegistro, const QString& abaDaLista)
{
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    area->addWidget(PageControl1);

    abaRegistro = new QWidget;
    abaRegistro->setObjectName(abaDoRegistro);
    m_gradeRegistro = new QGridLayout(abaRegistro);
    m_gradeRegistro->setContentsMargins(8, 8, 8, 8);
    m_gradeRegistro->setHorizontalSpacing(8);
    m_gradeRegistro->setVerticalSpacing(2);
    PageControl1->addTab(abaRegistro, abaDoRegistro);

    abaLista = new QWidget;
    abaLista->setObjectName(abaDaLista);
    auto* lista = new QVBoxLayout(abaLista);
    lista->setContentsMargins(6, 6, 6, 6);
    m_faixaPesquisa = new QHBoxLayout;
    m_faixaPesquisa->setSpacing(8);
    auto* pesquisa = new QVBoxLayout;
    pesquisa->setSpacing(1);
    lblPesquisa = rotulo(QStringLiteral("PESQUISA"), abaLista);
    pesquisa->addWidget(lblPesquisa);
    MaskEdit1 = new QLineEdit(abaLista);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    ui::upperCaseWhileTyping(MaskEdit1);
    pesquisa->addWidget(MaskEdit1);
    m_faixaPesquisa->addLayout(pesquisa, 1);
    btnPesquisar = new ui::GlowButton(QStringLiteral("Pesquisar"), abaLista);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setIcon(ImagensHot.value(5));
    m_faixaPesquisa->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    lista->addLayout(m_faixaPesquisa);
    DBGrid1 = new ui::DBGrid(abaLista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista);
    lista->addWidget(DBGrid1, 1);
    PageControl1->addTab(abaLista, abaDaLista);
}

QLabel* TfrmCadastro::rotulo(const QString& texto, QWidget* parent) const
{
    auto* l = new QLabel(texto, parent ? parent : abaRegistro);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// m_tabela is set before sqlDoRegistro() is called, as the default statement is put together from
// it. Called from a registry's constructor, the virtual call reaches that registry's override but
// not one in a class derived further.
void TfrmCadastro::defineRegistro(db::Query* registro, const QString& tabela)
{
    m_registro = registro;
    m_tabela = tabela;
    m_registro->setUpdateTable(tabela);
    m_registro->sql = sqlDoRegistro(QStringLiteral("0"));
}

void TfrmCadastro::codigoEAtivo(const QString& titulo)
{
    lblCodigo = new ui::DBText(abaRegistro);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setDataField(m_registro, QStringLiteral("id"));
    lblCodigo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblCodigo->setMinimumWidth(70);
    chkAtivo = new ui::DBCheckBox(QStringLiteral("ATIVO"), abaRegistro);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    chkAtivo->setDataField(m_registro, QStringLiteral("ativo"));
    m_gradeRegistro->addWidget(rotulo(titulo), 0, 0);
    m_gradeRegistro->addWidget(lblCodigo, 1, 0);
    m_gradeRegistro->addWidget(chkAtivo, 1, 1);
}

// Each field takes two grid rows, so the next one below starts at `linha` + 2; with codigoEAtivo()
// in use, rows 0 and 1 of the first columns are taken. A control without a field link, such as a
// plain edit, is placed but gives no label to the dataset. The label drops blanks and one final
// colon: " NOME: " becomes "NOME".
void TfrmCadastro::campo(const QString& titulo, QWidget* controle, int linha, int coluna, int largura)
{
    m_gradeRegistro->addWidget(rotulo(titulo), linha, coluna, 1, largura);
    m_gradeRegistro->addWidget(controle, linha + 1, coluna, 1, largura);
    // a message about the field names it as the user sees it
    const auto* link = controle->findChild<ui::FieldLink*>(QString(), Qt::FindDirectChildrenOnly);
    if (link && link->dataset()) {
        QString nome = titulo.trimmed();
        if (nome.endsWith(QLatin1Char(':')))
            nome.chop(1);
        link->dataset()->setLabel(link->field(), nome.trimmed());
    }
}

// `id` goes into the statement unquoted and unchecked, so it must be digits. The callers here pass
// "0" or the result of idDaLista(), which is made from an integer.
QStringList TfrmCadastro::sqlDoRegistro(const QString& id) const
{
    return {QStringLiteral("select * from ") + m_tabela, QStringLiteral("where id=") + id};
}

// Runs last in a registry's constructor. enterCarrega() counts only if called before this, since
// the choice between the two signals is made once, here; regraAutomatica() can be called at any
// time, since its flag is read on each change. Controls missing from controlesDeEntrada at this
// point are not switched off with the others.
void TfrmCadastro::iniciaCadastro()
{
    // an entry, new or of the record shown, starts in its first field
    for (auto [botao, acao] : {std::pair{btnNovo, &TfrmCadastro::btnNovoClick}, std::pair{btnAlterar, &TfrmCadastro::btnAlterarClick}})
        connect(botao, &QAbstractButton::clicked, this, ui::guard([this, acao] {
                    (this->*acao)();
                    // Has to follow the operation, which switches the tab and starts the entry;
                    // where it started none, as Editar does without a row, the focus stays put.
                    vaiAoPrimeiroCampo();
                }));
    ui::onClick(btnSalvar, this, &TfrmCadastro::btnSalvarClick);
    ui::onClick(btnCancelar, this, &TfrmCadastro::btnCancelarClick);
    ui::onClick(btnExcluir, this, &TfrmCadastro::btnExcluirClick);
    ui::onClick(btnSair, this, &TfrmCadastro::btnSairClick);
    ui::onClick(btnPesquisar, this, &TfrmCadastro::btnPesquisarClick);
    if (m_enterCarrega)
        connect(DBGrid1, &ui::DBGrid::activated, this, ui::guard([this] { DBGrid1DblClick(); }));
    else
        connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    connect(m_registro, &db::Dataset::changed, this, [this] {
        if (m_regraAutomatica)
            AtualizaBotoes();
    });
    habilita(true, false, false, false);
    FormCreate();
}

// unless the entry put the focus on a field of its own
void TfrmCadastro::vaiAoPrimeiroCampo()
{
    if (!m_registro->editing() || PageControl1->currentWidget() != abaRegistro
        || abaRegistro->isAncestorOf(QApplication::focusWidget()))
        return;
    if (QWidget* w = primeiroCampo(abaRegistro))
        w->setFocus();
}

void TfrmCadastro::regraAutomatica(bool ligada)
{
    m_regraAutomatica = ligada;
}

// Cancelar goes with Salvar, and Sair with Novo. Sair being off during an entry is what holds the
// window open, as Esc and the window manager's close request both look at that button first.
void TfrmCadastro::habilita(bool novo_, bool editar, bool salvar, bool excluir)
{
    btnNovo->setEnabled(novo_);
    btnAlterar->setEnabled(editar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(salvar);
    btnExcluir->setEnabled(excluir);
    btnSair->setEnabled(novo_);
    for (QWidget* w : std::as_const(controlesDeEntrada))
        w->setEnabled(salvar);
}

void TfrmCadastro::AtualizaBotoes()
{
    const bool entrada = m_registro->editing();
    // A load that finds no row leaves the query open with no current record, so the buttons stay
    // as they are for a closed query: Novo and Sair.
    const bool mostrado = m_registro->state() == db::Dataset::State::Browse && m_registro->recNo() >= 0;
    habilita(!entrada, mostrado, entrada, mostrado);
}

QString TfrmCadastro::idDaLista() const
{
    if (!qryLista->active() || qryLista->recNo() < 0)
        return {};
    return QString::number(qryLista->asInt(QStringLiteral("id")));
}

// Does nothing while an entry is under way, since closing the query to load another row would lose
// it.
void TfrmCadastro::DBGrid1DblClick()
{
    const QString id = idDaLista();
    if (id.isEmpty() || m_registro->editing())
        return;
    m_registro->close();
    m_registro->sql = sqlDoRegistro(id);
    m_registro->open();
    abreEscolhas();
    PageControl1->setCurrentIndex(0);
    // With the automatic rule off, the load by itself would not turn Editar on.
    btnAlterar->setEnabled(m_registro->recNo() >= 0);
}

// `novo` is set and the choice lists are opened before the append, so both are ready for
// valoresIniciais() and for whatever reacts to the new row. If a record is already loaded, the row
// is appended to that open set, without a reload.
void TfrmCadastro::btnNovoClick()
{
    novo = true;
    PageControl1->setCurrentIndex(0);
    abreEscolhas();
    if (!m_registro->active())
        m_registro->open();
    m_registro->append();
    valoresIniciais();
}

void TfrmCadastro::btnAlterarClick()
{
    if (!m_registro->active() || m_registro->recNo() < 0)
        return;
    novo = false;
    PageControl1->setCurrentIndex(0);
    abreEscolhas();
    m_registro->edit();
}

// If post() throws, neither close() nor depoisDeSalvar() runs. `novo` is left as it was, so the
// hook can still tell an insert from a change.
void TfrmCadastro::btnSalvarClick()
{
    if (!m_registro->editing() || !podeSalvar())
        return;
    m_registro->post();
    m_registro->close();
    depoisDeSalvar();
}

void TfrmCadastro::btnCancelarClick()
{
    m_registro->cancel();
    PageControl1->setCurrentIndex(1);
}

// A close() from the program is not spontaneous, so the base's closeEvent() lets it through; a
// request from the window manager is turned into a click on this button instead.
void TfrmCadastro::btnSairClick()
{
    close();
}

// The backslash is doubled first; done last, it would also double the ones just put before '%' and
// '_'. "10%" becomes "%10\%%", and an empty text becomes "%%", which matches any value that is not
// null.
QString TfrmCadastro::contem(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

bool TfrmCadastro::preenchido(const QString& campo) const
{
    return !m_registro->asString(campo).trimmed().isEmpty();
}

// A second call for the same field adds another check and keeps the first.
void TfrmCadastro::aoSair(QWidget* campo, std::function<void()> verifica)
{
    new SaidaDoCampo(campo, std::move(verifica));
}

// Returns its verdict so that podeSalvar() can chain checks with &&: the first one to fail shows
// its message and the rest are skipped.
bool TfrmCadastro::exige(bool preenchido, QWidget* controle, const QString& mensagem)
{
    if (preenchido)
        return true;
    ui::Prompt::show({QStringLiteral("Atenção"), mensagem, ui::Icon::Question, ui::Buttons::Ok});
    controle->setFocus();
    return false;
}

// Called by the base's event filter after the shortcut keys; true ends the key there. Esc is used
// up even while Sair is off, so it does nothing during an entry. In the search box Enter searches
// and must not reach the base, which would move the focus to the next control.
bool TfrmCadastro::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_escSai) {
        if (btnSair->isEnabled())
            ui::guarded([this] { btnSairClick(); });
        return true;
    }
    if (QApplication::focusWidget() == MaskEdit1) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            ui::guarded([this] { btnPesquisarClick(); });
            return true;
        }
        if (e->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return TfrmModelo::FormKeyDown(e);
}
