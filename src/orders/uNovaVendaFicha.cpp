#include "orders/uNovaVenda.h"

#include "platform/db/Columns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Money.h"
#include "platform/format/Relogio.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Prompt.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

using uNovaVenda::NumID;

bool TfrmNovaVenda::temFicha() const
{
    // the item list is opened only for a sheet started or loaded in this window
    return qryLista->active();
}

void TfrmNovaVenda::btnNovoClick()
{
    if (qryProduto->active())
        qryProduto->refresh();
    else
        qryProduto->open();
    FormataNumeroQuery();

    const QString rota = QString::number(qryRota->asInt(QStringLiteral("cod")));
    const QString vendedor = QString::number(qryRota->asInt(QStringLiteral("idRef")));
    qryEu->close();
    // a sheet number of ten digits or more, which the field application may have written, is not
    // counted: the next number after it would not fit, and "Novo" would fail for the route for good
    qryEu->sql = QStringList{"select max(cast(ficha as UNSIGNED))+1 ficha from pedidocliente ", "where 1=1",
                             "and rota=" + rota, "and idRef=" + vendedor,
                             "and cast(ficha as UNSIGNED) < 1000000000"};
    qryEu->open();
    const QString ficha = fmt::formatFloat(QStringLiteral("00"), double(proximaLivre(qryEu->asInt(QStringLiteral("ficha")))));
    const QDate hoje = relogio::hoje();

    if (!tblPedido->active())
        tblPedido->open();
    tblPedido->append();
    tblPedido->setValue(QStringLiteral("idCliente"), 0);
    tblPedido->setValue(QStringLiteral("ficha"), ficha);
    tblPedido->setValue(QStringLiteral("vencimento"), hoje.addDays(60));
    tblPedido->setValue(QStringLiteral("emissao"), hoje);
    tblPedido->setValue(QStringLiteral("situacao"), 0);
    tblPedido->setValue(QStringLiteral("prestouConta"), 0);
    tblPedido->setValue(QStringLiteral("resta"), 0);
    tblPedido->setValue(QStringLiteral("idRef"), vendedor.toInt());
    tblPedido->setValue(QStringLiteral("rota"), rota.toInt());
    tblPedido->setValue(QStringLiteral("dataCadastro"), relogio::agora());
    tblPedido->setValue(QStringLiteral("ativo"), 0);
    try {
        tblPedido->post();
    } catch (...) {
        // no sheet was made: nothing may stay in insert, or "Cancelar" would reach an earlier sheet
        tblPedido->cancel();
        throw;
    }
    NumID = tblPedido->asInt(QStringLiteral("id"));
    AbreFicha();
    // the clerk types the number of the paper sheet over the one proposed, or takes it with Enter
    DBEdit1->setFocus(Qt::TabFocusReason);
    DBEdit1->selectAll();
}

// The first number from `numero` on that no sheet of the route has: the count above skips the
// numbers too large to follow, and one of those may be the very next one.
qint64 TfrmNovaVenda::proximaLivre(qint64 numero)
{
    qryEu->close();
    qryEu->sql = QStringList{"select distinct cast(ficha as UNSIGNED) ficha from pedidocliente",
                             "where rota=" + QString::number(qryRota->asInt(QStringLiteral("cod"))),
                             "and ficha regexp '^[0-9]+$'", "and cast(ficha as UNSIGNED) >= " + QString::number(numero),
                             "order by 1"};
    qryEu->open();
    for (qryEu->first(); !qryEu->eof() && qryEu->asInt(QStringLiteral("ficha")) == numero; qryEu->next())
        ++numero;
    return numero;
}

void TfrmNovaVenda::AbreFicha()
{
    tblPedido->close();
    tblPedido->sql = QStringList{"select * from pedidocliente", "where id=:id"};
    tblPedido->param(QStringLiteral("id")) = NumID;
    tblPedido->open();
    if (tblPedido->isEmpty())
        throw db::DbError(QStringLiteral("Ficha %1 não encontrada").arg(NumID));
    tblPedido->edit();
    tblPedido->setValue(QStringLiteral("ativo"), 0);
    tblPedido->post();
    tblPedido->edit();
    AbreItens();
}

void TfrmNovaVenda::AbreItens()
{
    qryLista->close();
    qryLista->sql = QStringList{
        "SELECT estoqueficha.id Linha,  estoqueficha.idPedido,estoqueficha.idProduto,",
        "estoqueficha.preco,estoqueficha.qnt,estoqueficha.brindes,estoqueficha.dataCadastro,",
        "produtos.nome,estoqueficha.qnt*estoqueficha.preco SubTotal",
        "FROM estoqueficha,produtos",
        "where produtos.id=estoqueficha.idProduto",
        "and estoqueficha.idPedido=" + QString::number(NumID),
        "order by produtos.nome, estoqueficha.id"};
    qryLista->open();
    AtualizaTotais();
}

void TfrmNovaVenda::AtualizaTotais()
{
    qryTotal->close();
    qryTotal->sql = QStringList{"SELECT ifnull(SUM(estoqueficha.qnt*estoqueficha.preco),0) Total",
                                "FROM estoqueficha,produtos", "where produtos.id=estoqueficha.idProduto",
                                "and estoqueficha.idPedido=" + QString::number(NumID)};
    qryTotal->open();
    FormataNumeroQuery();
    lblItens->setText(fmt::formatFloat(QStringLiteral("00"), qryLista->recordCount()));
}

namespace {

// The quantity typed, when it is a whole number above zero that the item's column holds, also added
// to what the sheet already has of the product, and whose value at `preco` the money arithmetic
// holds; 0 otherwise.
qint64 quantidadeValida(const QString& digitos, double preco, double anterior)
{
    bool ok = false;
    const qint64 quantidade = digitos.toLongLong(&ok);
    if (!ok || quantidade <= 0)
        return 0;
    const double total = anterior + double(quantidade);
    const db::ColumnInfo coluna = db::columnsOf(QStringLiteral("estoqueficha")).value(QStringLiteral("qnt"));
    if (!db::checkFits(coluna, total, QStringLiteral("QTDE.")).isEmpty())
        return 0;
    try {
        Money::fromDouble(preco).times(total);
    } catch (const std::overflow_error&) {
        return 0;
    }
    return quantidade;
}

} // namespace

void TfrmNovaVenda::btnInserirClick()
{
    if (!temFicha() || qryProduto->recNo() < 0)
        return;
    if (DBLookupComboBox1->keyValue().isNull()) {
        ui::Prompt::warning(QStringLiteral("Escolha o PRODUTO antes de Inserir!"));
        DBLookupComboBox1->setFocus();
        return;
    }
    const QString digitos = SoNumeros(edtQt->text());
    const double preco = qryProduto->asDouble(QStringLiteral("preco"));
    // the refused quantity stays selected: the next digits replace it
    const auto recusa = [this] {
        ui::Prompt::warning(QStringLiteral("Quantidade inválida"));
        edtQt->setFocus();
        edtQt->selectAll();
    };
    if (quantidadeValida(digitos, preco, 0) == 0)
        return recusa();
    // the sheet stays locked until its item is written: no item goes to a sheet another user deleted
    db::Transaction transacao;
    if (!travaFicha())
        throw db::DbError(QStringLiteral("Esta ficha foi excluída por outro usuário."));
    qryPedidoItens->close();
    qryPedidoItens->param(QStringLiteral("id")) = NumID;
    qryPedidoItens->param(QStringLiteral("idP")) = qryProduto->value(QStringLiteral("id"));
    qryPedidoItens->open();
    const double anterior = qryPedidoItens->isEmpty() ? 0 : qryPedidoItens->asDouble(QStringLiteral("qnt"));
    const qint64 quantidade = quantidadeValida(digitos, preco, anterior);
    if (quantidade == 0)
        return recusa();
    if (qryPedidoItens->isEmpty()) {
        qryPedidoItens->append();
        qryPedidoItens->setValue(QStringLiteral("idPedido"), NumID);
        qryPedidoItens->setValue(QStringLiteral("idProduto"), qryProduto->value(QStringLiteral("id")));
        qryPedidoItens->setValue(QStringLiteral("preco"), qryProduto->value(QStringLiteral("preco")));
        qryPedidoItens->setValue(QStringLiteral("qnt"), quantidade);
        qryPedidoItens->setValue(QStringLiteral("brindes"), 0);
        qryPedidoItens->setValue(QStringLiteral("dataCadastro"), relogio::agora());
        qryPedidoItens->setValue(QStringLiteral("ativo"), 1);
    } else {
        qryPedidoItens->edit();
        const Money soma = Money::fromDouble(anterior) + Money::fromDouble(double(quantidade));
        qryPedidoItens->setValue(QStringLiteral("qnt"), soma.toDouble());
    }
    qryPedidoItens->post();
    transacao.commit();
    qryLista->refresh();
    AtualizaTotais();
    // ready for the next product, none chosen yet: Enter again adds nothing twice
    edtQt->setText(QStringLiteral("1"));
    lblSubTotal->setText(QStringLiteral("0,00"));
    DBLookupComboBox1->setKeyValue(QVariant());
    DBLookupComboBox1->setFocus();
}

void TfrmNovaVenda::edtQtChange()
{
    bool ok = false;
    const qint64 quantidade = edtQt->text().toLongLong(&ok);
    const double preco = qryProduto->recNo() < 0 ? 0 : qryProduto->asDouble(QStringLiteral("preco"));
    Money subTotal;
    try {
        if (ok)
            subTotal = Money::fromDouble(preco).times(double(quantidade));
    } catch (const std::overflow_error&) {
        // "Inserir" refuses such a quantity; the preview shows nothing for it
    }
    lblSubTotal->setText(subTotal.format(QStringLiteral("##,##0.00")));
}

void TfrmNovaVenda::Excluir1Click()
{
    if (!temFicha() || qryLista->isEmpty()
        || !ui::Prompt::ask(QStringLiteral("Excluir o item %1 desta ficha?").arg(qryLista->asString(QStringLiteral("nome")))))
        return;
    qryEu->close();
    qryEu->sql = QStringList{"delete from estoqueficha",
                             " where id=" + QString::number(qryLista->asInt(QStringLiteral("Linha")))};
    qryEu->execSql();
    const bool apagou = qryEu->rowsAffected() > 0;
    qryLista->refresh();
    AtualizaTotais();
    if (!apagou)
        ui::Prompt::warning(db::Query::rowDeletedMessage());
}

void TfrmNovaVenda::btnAlterarClick()
{
    tblPedido->edit();
}

void TfrmNovaVenda::btnSalvarClick()
{
    // both are required by the sheet record; an empty date would reach the server as "//"
    struct Obrigatorio {
        const char* campo;
        QLineEdit* edit;
        const char* nome;
    };
    for (const Obrigatorio& o : {Obrigatorio{"ficha", DBEdit1, "a FICHA"}, Obrigatorio{"vencimento", DBEdit2, "o VENCIMENTO"}})
        if (tblPedido->asString(QLatin1String(o.campo)).remove(QLatin1Char('/')).trimmed().isEmpty()) {
            ui::Prompt::warning(QStringLiteral("Preencha %1 da Venda antes de Salvar!").arg(QLatin1String(o.nome)));
            o.edit->setFocus();
            return;
        }
    if (const QString digitado = DBLookupComboBox2->unmatchedText(); !digitado.isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Nenhum cliente da rota começa com \"%1\".").arg(digitado));
        DBLookupComboBox2->setFocus();
        return;
    }
    // a customer name typed and then taken back leaves the sheet without one, as "Novo" made it
    if (tblPedido->isNull(QStringLiteral("idCliente")))
        tblPedido->setValue(QStringLiteral("idCliente"), 0);
    tblPedido->post();
    // the keys that follow go to "Novo", never into the sheet just saved
    btnNovo->setFocus(Qt::TabFocusReason);
    avisaAbridor();
    // after the settlement's search, so that the note stays its whole time on a window that answers
    ui::avisaBreve(this, QStringLiteral("Ficha %1 salva").arg(tblPedido->asString(QStringLiteral("ficha"))));
}

void TfrmNovaVenda::btnCancelarClick()
{
    if (ui::Prompt::ask(QStringLiteral("Apagar esta ficha?"))) {
        switch (apagaFicha()) {
        case Apagamento::Feito:
            ui::Prompt::warning(QStringLiteral("Apagado com sucesso"));
            break;
        case Apagamento::JaApagada:
            ui::Prompt::warning(db::Query::rowDeletedMessage());
            break;
        case Apagamento::Alterada:
            // another clerk's work on the sheet stays; this window shows it as it is now
            tblPedido->cancel();
            AbreFicha();
            DBLookupComboBox2->setKeyValue(tblPedido->value(QStringLiteral("idCliente")));
            ui::Prompt::warning(db::Query::rowChangedMessage());
            return;
        }
    }
    avisaAbridor();
    close();
}

// Locks the sheet NumID until the transaction under way ends; false when it is gone.
bool TfrmNovaVenda::travaFicha()
{
    qryEu->close();
    qryEu->sql = QStringList{"select id from pedidocliente", "where id=:id", "for update"};
    qryEu->param(QStringLiteral("id")) = NumID;
    qryEu->open();
    return !qryEu->isEmpty();
}

TfrmNovaVenda::Apagamento TfrmNovaVenda::apagaFicha()
{
    // the sheet and its items go together or not at all, and only as this window read them
    db::Transaction transacao;
    if (!travaFicha())
        return Apagamento::JaApagada;
    if (!tblPedido->lockUnchanged() || !itensComoLidos())
        return Apagamento::Alterada;
    qryEu->close();
    qryEu->sql = QStringList{"delete from pedidocliente", "where id=:id"};
    qryEu->execSql();
    qryEu->sql = QStringList{"delete from estoqueficha", "where idPedido=:id"};
    qryEu->execSql();
    transacao.commit();
    return Apagamento::Feito;
}

// The sheet's items, locked, are those the grid shows: none added, changed or removed since.
bool TfrmNovaVenda::itensComoLidos()
{
    const QStringList campos{"Linha", "idProduto", "preco", "qnt", "brindes"};
    const auto linhas = [&](db::Query* q) {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r) {
            QStringList valores;
            for (const QString& c : campos)
                valores << q->value(r, q->fieldIndex(c)).toString();
            out << valores.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    };
    qryEu->close();
    qryEu->sql = QStringList{"SELECT estoqueficha.id Linha, estoqueficha.idProduto, estoqueficha.preco,",
                             "estoqueficha.qnt, estoqueficha.brindes", "FROM estoqueficha,produtos",
                             "where produtos.id=estoqueficha.idProduto", "and estoqueficha.idPedido=:id", "for update"};
    qryEu->param(QStringLiteral("id")) = NumID;
    qryEu->open();
    return linhas(qryEu) == linhas(qryLista);
}

void TfrmNovaVenda::avisaAbridor()
{
    if (aposSalvar)
        aposSalvar();
}

namespace uNovaVenda {

void prepararNovaVenda(TfrmNovaVenda& f, qint64 rota)
{
    f.qryRota->close();
    f.qryRota->param(QStringLiteral("id")) = rota;
    f.qryRota->open();
    f.qryClientes->close();
    f.qryClientes->param(QStringLiteral("idRef")) = f.qryRota->value(QStringLiteral("idRef"));
    f.qryClientes->open();
}

void prepararEdicao(TfrmNovaVenda& f, qint64 idPedido, qint64 rota)
{
    NumID = int(idPedido);
    prepararNovaVenda(f, rota);
    f.AbreFicha();
    f.DBLookupComboBox2->setKeyValue(f.tblPedido->value(QStringLiteral("idCliente")));
    f.btnSair->setEnabled(true);
}

} // namespace uNovaVenda
