// The "DESPESAS" tab: entering an expense, the route's expenses and their sum per type.
#include "data/Codigos.h"
#include "platform/db/Columns.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

// Lets the user enter the route's expenses, see them listed and summed per type, and delete one.
// montaDespesas creates the fields, grids and buttons and connects saving and deleting; the print
// button is connected in ligaRelatorios, so the tab must be built before that runs. btnSalvarClick
// checks date, amount and route, asks before repeating the last expense, and only then hands the
// fields to Settlement. What was saved is kept in m_ultimaDespesa for the next comparison. Saving
// and deleting both run inside ui::guarded.
QWidget* TfrmPrestacaoDeContas::montaDespesas()
{
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The index chosen here, not the text, is what btnSalvarClick passes to SalvaDespesa, so the
    // order of this list matters.
    ComboBox1->addItems(codigos::tiposDespesa());
    dt1 = new ui::DateEdit;
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setFixedWidth(110);
    edtObs = new QLineEdit;
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(250); // despesas.Detalhes
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    connect(edtObs, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end. Without restoring the position, a letter typed in
        // the middle of the text would throw the user to the end of the field.
        const int at = edtObs->cursorPosition();
        edtObs->setText(text.toUpper());
        edtObs->setCursorPosition(at);
    });
    edtVelor = new QLineEdit(QStringLiteral("0,00"));
    edtVelor->setObjectName(QStringLiteral("edtVelor"));
    edtVelor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtVelor->setFixedWidth(100);
    attachPontoDecimal(edtVelor);
    btnSalvar = paineis::botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), ImagensHot.at(2));
    connect(btnSalvar, &QToolButton::clicked, this, [this] { btnSalvarClick(); });

    auto* entrada = new QGridLayout;
    entrada->setVerticalSpacing(1);
    // Fields and captions are parallel arrays: index c gives the column of both, 0 to 3, and the
    // save button follows in column 4.
    QWidget* const campos[] = {ComboBox1, dt1, edtObs, edtVelor};
    const char* legendas[] = {"TIPO", "DATA", "OBSERVAÇÃO", "VALOR"};
    for (int c = 0; c < 4; ++c) {
        entrada->addWidget(paineis::legenda(QString::fromUtf8(legendas[c])), 0, c);
        entrada->addWidget(campos[c], 1, c);
    }
    entrada->addWidget(btnSalvar, 1, 4);
    entrada->setColumnStretch(2, 1);

    const Settlement& s = *settlement;
    DBGrid4 = paineis::grade(QStringLiteral("DBGrid4"), s.qryDespesas,
                             {{"dtPagamento", "DATA", 69},
                              {"valor", "VALOR", 83},
                              {"Detalha", "TIPO", 138},
                              {"Detalhes", "OBESERVAÇÃO", 405}});
    PopupMenu1 = paineis::menuDaGrade(DBGrid4, QStringLiteral("PopupMenu1"), QStringLiteral("Excluir1"),
                                      QStringLiteral("Excluir"));
    connect(PopupMenu1->actions().first(), &QAction::triggered, this, [this] { Excluir1Click(); });
    DBGrid15 = paineis::grade(QStringLiteral("DBGrid15"), s.memDespesas, {{"despesa", "DESPESA", 213}, {"valor", "VALOR"}});
    // The 64 allows for the VALOR column, which sets no width in the list above. With a 1 px frame
    // the grid gets 213 + 64 + 2 + 2 = 281 px.
    DBGrid15->setFixedWidth(213 + 64 + 2 * DBGrid15->frameWidth() + 2);
    auto* grids = new QHBoxLayout;
    grids->addWidget(DBGrid4, 1);
    grids->addWidget(DBGrid15);

    AdvGlowButton3 = paineis::botao(QStringLiteral("AdvGlowButton3"), QStringLiteral("Imprimir"), ImagensHot.at(7));
    auto* rodape = new QGridLayout;
    lblDespesas = paineis::totalAoLado(rodape, 0, 0, QStringLiteral("DESPESAS"), QStringLiteral("lblDespesas"));
    rodape->setColumnStretch(2, 1);
    rodape->addWidget(AdvGlowButton3, 0, 3);

    auto* box = new QVBoxLayout;
    box->addLayout(entrada);
    box->addLayout(grids, 1);
    box->addLayout(rodape);
    return paineis::aba(box);
}

// Each refusal leaves before anything is written and keeps the fields as typed, so the user
// corrects one value and presses save again.
void TfrmPrestacaoDeContas::btnSalvarClick()
{
    // Returns void, so a caller can warn, move the focus to the field and leave in a single return
    // statement.
    const auto recusa = [](QWidget* campo, const QString& texto) {
        ui::Prompt::warning(texto);
        campo->setFocus();
    };
    if (!dt1->date().isValid())
        return recusa(dt1, QStringLiteral("Data inválida: confira o dia, o mês e o ano em DATA."));
    bool numero = false;
    const double valor = TrocaVirgula(edtVelor->text()).toDouble(&numero);
    const db::ColumnInfo coluna = db::columnsOf(QStringLiteral("despesas")).value(QStringLiteral("valor"));
    // The order matters: the column check only sees a value that was parsed and is not negative.
    // Zero passes the sign test.
    if (!numero || valor < 0 || !db::checkFits(coluna, valor, QStringLiteral("VALOR")).isEmpty())
        return recusa(edtVelor, QStringLiteral("Valor inválido"));
    if (!settlement->temRota())
        return;
    // Enter pressed twice, or the same slip typed again, would record the expense twice
    const DespesaLancada despesa{settlement->rota(), ComboBox1->currentIndex(), valor, dt1->date()};
    // The comparison is built from route, type, amount and date, not the note: 50,00 of the same
    // type on the same day asks again even if edtObs differs.
    if (despesa == m_ultimaDespesa && !ui::Prompt::ask(QStringLiteral("Lançar novamente?")))
        return;
    // Settlement receives the amount as typed, not the parsed valor, which serves the checks and
    // the comparison.
    const bool salvou = ui::guarded([this] {
        settlement->SalvaDespesa(edtVelor->text(), ComboBox1->currentIndex(), dt1->date(), edtObs->text());
    });
    if (!salvou)
        return;
    // Set only after a successful save, so trying again after a failure does not raise the
    // question about a repeat.
    m_ultimaDespesa = despesa;
    // All three texts go into one arg call, so a percent sign within one of them is not taken for
    // a placeholder.
    ui::avisaBreve(this, QStringLiteral("Despesa salva: %1, %2, %3")
                             .arg(ComboBox1->currentText(), fmt::formatDate(dt1->date()),
                                  edtVelor->text()));
}

void TfrmPrestacaoDeContas::Excluir1Click()
{
    if (!ui::Prompt::ask(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    // No key is passed: which expense goes is settled inside Settlement, not here.
    ui::guarded([this] { settlement->ExcluiDespesa(); });
}
