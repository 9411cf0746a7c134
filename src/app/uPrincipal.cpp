/*
 * Builds the main window, its toolbar and the panel of the sellers' last connections, and runs the
 * login from within the constructor. The toolbar opens the other screens, and a timer keeps three
 * of its actions enabled or disabled according to the level of the logged-in user. A refresh of
 * the panel goes from bntConexoesClick to a worker thread running leConexoes, and the rows come
 * back to the window's own thread through a queued call to mostraConexoes. m_worker marks a
 * refresh as running until mostraConexoes joins it, and m_stop lets the destructor cut the reading
 * short.
 */
#include "app/uPrincipal.h"

#include "data/Codigos.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "orders/uPedidos.h"
#include "registries/uCadCliente.h"
#include "registries/uCadProduto.h"
#include "registries/uCadUsuario.h"
#include "registries/uCadVeiculo.h"
#include "registries/uManutencaoCadastro.h"
#include "routes/uCadRota.h"
#include "routes/uDespesas.h"
#include "receivables/uContasReceber.h"
#include "settlement/uPrestacaoDeContas.h"
#include "shell/Artwork.h"
#include "app/uLogin.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlDatabase>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

using artwork::Pictogram;

// A toolbar button of fixed width: its caption wraps onto a second line and is cut short
// beyond that, so long captions and long user names stay inside the button.
class BotaoBarra : public ui::GlowButton {
public:
    BotaoBarra(const char* name, const QString& caption, Pictogram picture, QWidget* parent)
        : ui::GlowButton(caption, parent)
    {
        setObjectName(QLatin1String(name));
        setFixedSize(66, 67);
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setIcon(artwork::pictogram(picture));
        // A narrower face, where the font offers one, lets more of a caption fit on a line.
        QFont estreita = font();
        estreita.setStretch(QFont::SemiCondensed);
        setFont(estreita);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The wrapped text goes only into the style option, so text() keeps the full caption and
        // the wrapping follows the width at each painting.
        opt.text = linhas(opt.text, opt.fontMetrics, width() - 4);
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
    }

private:
    static QString linhas(const QString& text, const QFontMetrics& fm, int width)
    {
        // Starts with one empty line, so lines.last() is valid from the first word and an empty
        // caption gives one empty line.
        QStringList lines{QString()};
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = lines.last().isEmpty() ? word : lines.last() + QLatin1Char(' ') + word;
            // A word joins the line while the result fits. A word too wide for a whole line is
            // still put on an empty one and shortened further down, so no blank line comes before
            // it. If "Prestação de" fits but "Prestação de Contas" does not, "Contas" starts the
            // second line.
            if (fm.horizontalAdvance(joined) <= width || lines.last().isEmpty())
                lines.last() = joined;
            else
                lines.append(word);
        }
        // Whatever follows the first line is joined into the second: the lines A, B, C become A
        // and "B C", and the second is then cut with an ellipsis if it is too wide.
        if (lines.size() > 2)
            lines = {lines.at(0), lines.mid(1).join(QLatin1Char(' '))};
        for (QString& l : lines)
            l = fm.elidedText(l, Qt::ElideRight, width);
        return lines.join(QLatin1Char('\n'));
    }
};

// The sellers' last connections, read on the worker thread over a connection of its own.
// Nothing when the list of sellers could not be read (the panel stays as it was); otherwise the
// rows finished before an error, if one came. Stops early when `stop` is set.
std::optional<QVector<QVariantList>> leConexoes(const std::atomic<bool>& stop)
{
    // A Qt database connection belongs to the thread that opened it and is known by its name, so
    // each refresh opens its own under a new number: conexoes-1, then conexoes-2.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("conexoes-%1").arg(++serial);
    std::optional<QVector<QVariantList>> rows;
    try {
        db::openCopy(name);
    } catch (const std::exception&) {
        return rows;
    }
    // The queries live inside this block, so they are gone before closeCopy is called; Qt requires
    // that no query still uses a connection when it is removed.
    try {
        db::Query qryEu(nullptr, name);
        // The join with rotas keeps the users that have a route, and the grouping reduces a seller
        // with several routes to one row. The user with id 1 is left out.
        qryEu.sql << QStringLiteral("select  usuarios.id, usuarios.nome from usuarios, rotas")
                  << QStringLiteral("where usuarios.id = rotas.idRef") << QStringLiteral("and usuarios.id<>1")
                  << QStringLiteral("group by usuarios.id") << QStringLiteral("order by usuarios.nome, usuarios.id");
        qryEu.open();
        // From here on the result holds a value, even with no rows: an error in the loop returns
        // the rows so far, while one before this line returns nothing.
        rows.emplace();
        db::Query qryRotina(nullptr, name);
        qryRotina.sql << QStringLiteral("select dtConexao, hrConexao, versao") << QStringLiteral(" from logconexao")
                      << QStringLiteral(" where logconexao.idRef = :idRef")
                      << QStringLiteral(" order by logconexao.id desc") << QStringLiteral(" limit 1");
        // The flag is looked at once per seller, so a window that is closing waits for the
        // statements of one seller at most, not for the whole list.
        for (; !qryEu.eof() && !stop; qryEu.next()) {
            // The last three values stay null for a seller with no logged connection, who is still
            // listed.
            QVariantList row{qryEu.value(QStringLiteral("id")), qryEu.value(QStringLiteral("nome")), QVariant(),
                             QVariant(), QVariant()};
            // The same statement is run again for each seller with a new idRef. Its descending
            // order and limit of 1 give the log row with the highest id.
            qryRotina.close();
            qryRotina.param(QStringLiteral("idRef")) = qryEu.value(QStringLiteral("id"));
            qryRotina.open();
            if (!qryRotina.isEmpty()) {
                row[2] = qryRotina.value(QStringLiteral("dtConexao"));
                row[3] = qryRotina.value(QStringLiteral("hrConexao"));
                row[4] = qryRotina.value(QStringLiteral("versao"));
            }
            // Added only when complete: if the look-up of the third seller fails, the result holds
            // the first two.
            rows->append(row);
        }
    } catch (const std::exception&) {
        // not reported: the panel shows what was read
    }
    db::closeCopy(name);
    return rows;
}

// Returns once the dialog has closed, whichever way; the outcome is read from TerminateRequested
// and the session globals.
void loginModal(TfrmPrincipal& principal)
{
    TfrmLogin login(&principal);
    login.exec();
}

} // namespace

// A replaceable step: the constructor calls whatever is stored here, so another function must be
// assigned before the window is created.
std::function<void(TfrmPrincipal&)> TfrmPrincipal::executaLogin = loginModal;

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : TfrmModelo(parent)
{
    // Set before anything else because the login, which runs inside this constructor, reaches the
    // window through this pointer.
    frmPrincipal = this;
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("RETAGUARDA"));
    setWindowFlags(Qt::Window);
    // Lifts any size limits set by the base form, so that the window can be resized and maximized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1024, 700);
    // Both parts must be built before the login runs: a successful check sets the text of
    // btnLogoff and clicks bntConexoes.
    criaBarra();
    criaAreaDeTrabalho();

    FormCreate();
    executaLogin(*this);
    // drawn once the login is done, so that the login shows sooner
    Image1->setPixmap(artwork::mainBackground(QSize(1280, 800)));
    // The date shown is the modification time of the program's executable, that is, when the
    // installed file was last written.
    mostraAtualizadoEm(QFileInfo(QCoreApplication::applicationFilePath()).lastModified());

    atualizaAcoes();
    // The level is a plain global with no signal of its own, so the actions are brought in line
    // with it four times a second.
    auto* ocioso = new QTimer(this);
    connect(ocioso, &QTimer::timeout, this, &TfrmPrincipal::atualizaAcoes);
    ocioso->start(250);
}

void TfrmPrincipal::mostraAtualizadoEm(const QDateTime& feito)
{
    Label11->setText(QStringLiteral("Atualizado em ") + fmt::formatDate(feito.date()) + QStringLiteral(" - ")
                     + fmt::formatTime(feito.time()));
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The flag comes first, to shorten the wait. The join is required twice over: the worker uses
    // this object, and destroying a std::thread that is still joinable ends the program.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void TfrmPrincipal::criaBarra()
{
    Panel1->setFixedHeight(71);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(2, 2, 2, 2);
    barra->setSpacing(2);
    const auto botao = [&](const char* name, const QString& caption, Pictogram picture) {
        auto* b = new BotaoBarra(name, caption, picture, Panel1);
        barra->addWidget(b);
        return b;
    };
    // These three are actions rather than plain buttons, so that atualizaAcoes can switch them by
    // level.
    const auto acao = [&](const char* name, const QString& caption, Pictogram picture) {
        auto* a = new QAction(artwork::pictogram(picture), caption, this);
        a->setObjectName(QLatin1String(name));
        a->setProperty("category", QStringLiteral("Cadastros"));
        return a;
    };
    CadUsuario = acao("CadUsuario", QStringLiteral("Usuário"), Pictogram::User);
    CadProd = acao("CadProd", QStringLiteral("Produtos"), Pictogram::Product);
    ContasReceber = acao("ContasReceber", QStringLiteral("Contas a Receber"), Pictogram::Receivables);

    btnCadUsuario = botao("btnCadUsuario", CadUsuario->text(), Pictogram::User);
    // The button takes its text, icon and enabled state from the action, so disabling the action
    // disables the button too. A click triggers the action, which is why the screen is connected
    // to triggered and not also to clicked, where it would be opened twice.
    btnCadUsuario->setDefaultAction(CadUsuario);
    btnCadCliente = botao("btnCadCliente", QStringLiteral("Clientes"), Pictogram::Customers);
    btnCadProduto = botao("btnCadProduto", CadProd->text(), Pictogram::Product);
    btnCadProduto->setDefaultAction(CadProd);
    connect(CadUsuario, &QAction::triggered, this, ui::guard([this] { ui::openScreen(this, frmCadUsuario); }));
    connect(btnCadCliente, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmCadCliente); }));
    connect(CadProd, &QAction::triggered, this, ui::guard([this] { ui::openScreen(this, frmCadProduto); }));
    btnCadVeiculos = botao("btnCadVeiculos", QStringLiteral("Veiculos"), Pictogram::Vehicle);
    connect(btnCadVeiculos, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmCadVeiculo); }));
    btnCadRotas = botao("btnCadRotas", QStringLiteral("Rotas"), Pictogram::Route);
    connect(btnCadRotas, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmCadRota); }));
    AdvGlowButton1 = botao("AdvGlowButton1", QStringLiteral("Pedidos"), Pictogram::Orders);
    connect(AdvGlowButton1, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmPedidos); }));
    AdvGlowButton2 = botao("AdvGlowButton2", QStringLiteral("Despesas"), Pictogram::Expenses);
    AdvGlowButton2->setVisible(false); // the route browser is not offered here
    connect(AdvGlowButton2, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmDespesas); }));
    AdvGlowButton3 = botao("AdvGlowButton3", QStringLiteral("Prestação de Contas"), Pictogram::Settlement);
    connect(AdvGlowButton3, &QAbstractButton::clicked, this,
            ui::guard([this] { ui::openScreen(this, frmPrestacaoDeContas); }));
    btnContasReceber = botao("btnContasReceber", ContasReceber->text(), Pictogram::Receivables);
    btnContasReceber->setDefaultAction(ContasReceber);
    connect(ContasReceber, &QAction::triggered, this,
            ui::guard([this] { ui::openScreen(this, frmContasReceber); }));
    AdvGlowButton4 = botao("AdvGlowButton4", QStringLiteral("Manutenção"), Pictogram::Maintenance);
    connect(AdvGlowButton4, &QAbstractButton::clicked, this,
            ui::guard([this] { ui::openScreen(this, frmManutencaoCadastro); }));
    barra->addStretch(1);
    btnLogoff = botao("btnLogoff", QStringLiteral("Logoff"), Pictogram::Session);
    // The fixed size had set both limits to 66; raising only the upper one allows a width from 66
    // to 170 and leaves the height fixed.
    btnLogoff->setMaximumWidth(170); // it shows the user's name: wider than a caption, up to a point
    btnSair = botao("btnSair", QStringLiteral("Sair / Exit"), Pictogram::Exit);
    connect(btnSair, &QAbstractButton::clicked, this, ui::guard([this] { btnSairClick(); }));
}

void TfrmPrincipal::criaAreaDeTrabalho()
{
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // With its size hint ignored, the picture neither holds the window at its own size nor stops
    // it from shrinking; the scaled contents make it fill whatever room there is.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    area->addWidget(Image1);

    // The layout sits on the picture's label itself, so the date and the panel are drawn over the
    // picture.
    auto* grade = new QGridLayout(Image1);
    grade->setContentsMargins(10, 8, 10, 10);
    Label11 = new QLabel(Image1);
    Label11->setObjectName(QStringLiteral("Label11"));
    QFont negrito = font();
    negrito.setBold(true);
    Label11->setFont(negrito);
    grade->addWidget(Label11, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    Panel3 = new QFrame(Image1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(376, 462);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAutoFillBackground(true);
    QPalette cinza = Panel3->palette();
    cinza.setColor(QPalette::Window, QColor(235, 235, 235));
    Panel3->setPalette(cinza);
    grade->addWidget(Panel3, 0, 1, Qt::AlignRight | Qt::AlignTop);
    // The first column and the second row take all the spare room, which keeps the panel in the
    // top right corner when the window grows.
    grade->setColumnStretch(0, 1);
    grade->setRowStretch(1, 1);

    auto* painel = new QVBoxLayout(Panel3);
    painel->setContentsMargins(1, 1, 1, 1);
    painel->setSpacing(0);
    Panel4 = new QLabel(QStringLiteral("CONEXÕES"), Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(28);
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setFont(negrito);
    Panel4->setAutoFillBackground(true);
    QPalette marinho = Panel4->palette();
    marinho.setColor(QPalette::Window, QColor(0, 0, 128));
    marinho.setColor(QPalette::WindowText, Qt::white);
    Panel4->setPalette(marinho);
    painel->addWidget(Panel4);

    auto* cabecalho = new QHBoxLayout(Panel4);
    cabecalho->setContentsMargins(2, 2, 2, 2);
    cabecalho->addStretch(1);
    bntConexoes = new ui::GlowButton(QStringLiteral("ATUALIZAR"), Panel4);
    bntConexoes->setObjectName(QStringLiteral("bntConexoes"));
    bntConexoes->setIcon(ImagensHot.at(8));
    bntConexoes->setFont(negrito);
    bntConexoes->setAutoRaise(false);
    QPalette vermelho = bntConexoes->palette();
    vermelho.setColor(QPalette::ButtonText, Qt::red);
    bntConexoes->setPalette(vermelho);
    cabecalho->addWidget(bntConexoes);
    connect(bntConexoes, &QAbstractButton::clicked, this, ui::guard([this] { bntConexoesClick(); }));

    // leConexoes builds its rows as plain lists of five values in this order, so adding or moving
    // a field here needs the same change there. The grid below finds its columns by field name,
    // and id is not among them.
    memConexao = new db::MemTable(this);
    memConexao->setObjectName(QStringLiteral("memConexao"));
    memConexao->addField(QStringLiteral("id"), db::FieldKind::Integer);
    memConexao->addField(QStringLiteral("nome"), db::FieldKind::Text);
    memConexao->addField(QStringLiteral("dtConexao"), db::FieldKind::Date);
    memConexao->addField(QStringLiteral("hrCconexao"), db::FieldKind::Time);
    memConexao->addField(QStringLiteral("versao"), db::FieldKind::Text);

    DBGrid1 = new ui::DBGrid(Panel3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(memConexao);
    DBGrid1->setColumns({{QStringLiteral("nome"), QStringLiteral("VENDEDOR"), 170},
                         {QStringLiteral("dtConexao"), QStringLiteral("DATA"), 72},
                         {QStringLiteral("hrCconexao"), QStringLiteral("HORA"), 58},
                         {QStringLiteral("versao"), QStringLiteral("VERSÃO"), 50}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    painel->addWidget(DBGrid1);
}

void TfrmPrincipal::atualizaAcoes()
{
    // The level is kept as text, so the numeric codes are turned into text to compare. The top
    // level enables all three actions, the auxiliary one only the receivables, and another level
    // or an empty one disables them all.
    const bool super = uLogin::Nivel == QString::number(codigos::nivelSuper);
    CadProd->setEnabled(super);
    CadUsuario->setEnabled(super);
    // the office's levels: what customers owe is not for the sellers
    ContasReceber->setEnabled(super || uLogin::Nivel == QString::number(codigos::nivelAuxiliar));
}

bool TfrmPrincipal::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ui::guarded([this] { btnSairClick(); });
        // The key counts as handled even when the user chooses to stay, so the base form does not
        // act on it as well.
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}

void TfrmPrincipal::btnSairClick()
{
    if (ui::Prompt::ask(QStringLiteral("Deseja fechar o sistema?")))
        close();
}

void TfrmPrincipal::bntConexoesClick()
{
    // A click while a refresh runs is ignored: the running one fills the panel.
    if (m_worker.joinable())
        return;
    try {
        m_worker = std::thread([this] {
            std::optional<QVector<QVariantList>> rows = leConexoes(m_stop);
            // Widgets and the table may be touched only on the window's own thread, so the rows
            // are copied into a call queued there. A call still waiting when the window is
            // destroyed is dropped by Qt.
            QMetaObject::invokeMethod(this, [this, rows] { mostraConexoes(rows); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // no thread, no refresh: the panel stays as it is
    }
}

void TfrmPrincipal::mostraConexoes(const std::optional<QVector<QVariantList>>& rows)
{
    // Comes before the test for rows: if a failed reading returned without joining, m_worker would
    // stay joinable and later clicks would be ignored. The wait is short, since queuing this call
    // is the last thing the thread does.
    m_worker.join();
    // No value means that the list could not be read, and the old rows stay. An empty list is a
    // valid answer and clears the panel.
    if (!rows)
        return;
    ui::guarded([&] {
        memConexao->disableControls();
        memConexao->open();
        memConexao->emptyTable();
        for (const QVariantList& row : *rows)
            memConexao->appendRecord(row);
        memConexao->first();
        memConexao->enableControls();
    });
}
