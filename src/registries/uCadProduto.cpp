/*
 * Lists and edits products on top of TfrmCadastro, each with a cost price, a sale price and a
 * supplier. The constructor binds the controls to qryProduto, sets up the grid, calls
 * iniciaCadastro and then opens the suppliers and the list. Both prices obey the single rule
 * kPreco, which the edit controls apply to typing and podeSalvar applies again before a save.
 * FormataNumeroQuery runs after the list is opened and again when a record's choices are, so
 * prices look the same on both tabs.
 */
#include "registries/uCadProduto.h"

#include "platform/db/Query.h"
#include "platform/format/Numero.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"

#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// A price as typed in Brazil, in cents, up to a limit far inside what the program's totals hold
// (a route's stock and a sheet add many prices times quantities).
const fmt::RegraNumero kPreco{2, 999999999.99, false, true};

} // namespace

TfrmCadProduto::TfrmCadProduto(QWidget* parent)
    : TfrmCadastro(parent, QStringLiteral("CADASTRO DE PRODUTOS"), QStringLiteral("CADASTRO"), QStringLiteral("LISTAGEM")),
      qryProduto(new db::Query(this)), qryFornecedor(new db::Query(this))
{
    setFixedSize(680, 420);
    qryProduto->setObjectName(QStringLiteral("qryProduto"));
    // Tied to its table before any control is bound to its fields below.
    defineRegistro(qryProduto, QStringLiteral("produtos"));
    qryFornecedor->setObjectName(QStringLiteral("qryFornecedor"));
    qryFornecedor->sql = QStringList{QStringLiteral("select * from fornecedores")};
    btnExcluir->hide(); // products are never deleted

    codigoEAtivo();
    // Builds a text control bound to a field of qryProduto; what differs between name and prices
    // is set afterwards.
    const auto edit = [this](const char* nome, const char* campo) {
        auto* e = new ui::DBEdit(abaRegistro);
        e->setObjectName(QLatin1String(nome));
        e->setDataField(qryProduto, QLatin1String(campo));
        return e;
    };
    edtNome = edit("edtNome", "nome");
    edtNome->setUpperCase(true);
    edtNome->setMaxLength(100);
    edtPrecoC = edit("edtPrecoC", "precoCusto");
    edtPrecoV = edit("edtPrecoV", "preco");
    for (ui::DBEdit* e : {edtPrecoC, edtPrecoV}) {
        e->setAlignment(Qt::AlignRight);
        // The same rule that podeSalvar checks against. If the two differed, a price accepted
        // while typing could be refused on saving.
        e->setRegraNumero(kPreco);
    }
    dblFornecedor = new ui::DBLookupComboBox(abaRegistro);
    dblFornecedor->setObjectName(QStringLiteral("dblFornecedor"));
    dblFornecedor->setListSource(qryFornecedor, QStringLiteral("id"), QStringLiteral("nome"));
    // The record stores the supplier's id, while the control shows the name.
    dblFornecedor->setDataField(qryProduto, QStringLiteral("idFornecedor"));

    QGridLayout* g = gradeRegistro();
    campo(QStringLiteral("NOME:"), edtNome, 2, 0, 3);
    campo(QStringLiteral("PREÇO DE CUSTO:"), edtPrecoC, 4, 0);
    campo(QStringLiteral("PRECO DE VENDA:"), edtPrecoV, 4, 1);
    campo(QStringLiteral("FORNECEDOR:"), dblFornecedor, 6, 0, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);
    controlesDeEntrada = {edtNome, edtPrecoC, edtPrecoV, dblFornecedor};

    DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60},
                         {QStringLiteral("nome"), QStringLiteral("PRODUTO"), 240},
                         {QStringLiteral("precoCusto"), QStringLiteral("CUSTO"), 80},
                         {QStringLiteral("preco"), QStringLiteral("VENDA"), 80},
                         {QStringLiteral("dataCadastro"), QStringLiteral("CADASTRO"), 80},
                         {QStringLiteral("ativo"), QStringLiteral("ATIVO"), 50}});
    // Index 1 is the PRODUTO column, which takes the spare width; it has to follow if the columns
    // above are reordered.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    iniciaCadastro();

    ui::guarded([this] {
        // The supplier list is opened here so the choice has rows from the start; abreEscolhas
        // reads it again later.
        qryFornecedor->open();
        btnPesquisarClick();
    });
    // The form opens on the list, the second tab.
    PageControl1->setCurrentIndex(1);
}

// The id is joined to the statement as given, without a parameter, so the caller has to pass a
// plain product number and not an empty text.
QStringList TfrmCadProduto::sqlDoRegistro(const QString& id) const
{
    return {QStringLiteral("select * from produtos"), QStringLiteral("where  id =") + id};
}

void TfrmCadProduto::btnPesquisarClick()
{
    qryLista->close();
    // Without this, the name parameter of an earlier search would remain when the next one has no
    // name and its statement no longer mentions it.
    qryLista->clearParams();
    qryLista->sql = QStringList{QStringLiteral("select * from produtos"), QStringLiteral("where (1=1)")};
    if (!MaskEdit1->text().isEmpty()) {
        qryLista->sql << QStringLiteral("and nome like :paramEdit");
        qryLista->param(QStringLiteral("paramEdit")) = contem(MaskEdit1->text());
    }
    // The id fixes the order among products with the same name.
    qryLista->sql << QStringLiteral("order by nome, id");
    qryLista->open();
    FormataNumeroQuery();
}

// The suppliers are read again with each record; the record's prices show as the list's do.
void TfrmCadProduto::abreEscolhas()
{
    // While the record is being edited the supplier list is left as it stands, under the choice
    // the user may be making.
    if (!qryProduto->editing())
        qryFornecedor->open();
    FormataNumeroQuery();
}

// Fills the fields of a new product before the user types. rota and descricao have no control
// among those built here, so this form leaves them with these values.
void TfrmCadProduto::valoresIniciais()
{
    qryProduto->setValue(QStringLiteral("ativo"), 1);
    qryProduto->setValue(QStringLiteral("dataCadastro"), relogio::hoje());
    qryProduto->setValue(QStringLiteral("rota"), 1);
    qryProduto->setValue(QStringLiteral("codigo"), QStringLiteral(""));
    qryProduto->setValue(QStringLiteral("descricao"), QStringLiteral(""));
    // Both prices start as the number 0, not as text, which is the form podeSalvar checks directly
    // against the limits.
    qryProduto->setValue(QStringLiteral("precoCusto"), 0.0);
    qryProduto->setValue(QStringLiteral("preco"), 0.0);
}

// The chain stops at the first refusal, so one message appears per attempt. Each price is tested
// for being filled in before its value is judged, which lets a blank price get the message asking
// for it.
bool TfrmCadProduto::podeSalvar()
{
    const QString preencha = QStringLiteral("Preencha %1 do PRODUTO antes de Salvar!");
    // a price the edit refused is still the text typed; one read before is checked against the limits
    const auto precoValido = [this](ui::DBEdit* edit, const char* campo, const QString& nome) {
        const QVariant v = qryProduto->value(QLatin1String(campo));
        // Text is parsed under kPreco, and a number is only compared with its limits. A stored
        // price of 1000000000.00 exceeds the maximum of 999999999.99 and stops the save even if
        // nobody touched it. An empty erro means the price is accepted.
        const QString erro = v.typeId() == QMetaType::QString ? fmt::leNumero(v.toString(), kPreco).erro
                                                               : fmt::confereNumero(v.toDouble(), kPreco);
        return exige(erro.isEmpty(), edit, fmt::avisoDeNumero(nome, erro));
    };
    return exige(preenchido(QStringLiteral("nome")), edtNome, preencha.arg(QStringLiteral("o NOME")))
           && exige(preenchido(QStringLiteral("precoCusto")), edtPrecoC, preencha.arg(QStringLiteral("o PREÇO DE CUSTO")))
           && precoValido(edtPrecoC, "precoCusto", QStringLiteral("PREÇO DE CUSTO"))
           && exige(preenchido(QStringLiteral("preco")), edtPrecoV, preencha.arg(QStringLiteral("o PREÇO DE VENDA")))
           && precoValido(edtPrecoV, "preco", QStringLiteral("PREÇO DE VENDA"))
           && exige(dblFornecedor->currentIndex() >= 0, dblFornecedor, preencha.arg(QStringLiteral("o FORNECEDOR")));
}
