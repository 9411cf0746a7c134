/*
 * Lists the products that have several item lines on one sheet, then for each of them picks one
 * line's id and deletes that line, adding up the rows removed.
 */
#include "settlement/Duplicidade.h"

#include "platform/db/Query.h"

int ResolverDuplicados(int CodPedido)
{
    db::Query duplicados;
    duplicados.sql = QStringList{"select  idProduto, count(*) t from estoqueficha", "where idPedido=:CodPedido",
                                 "group by idProduto", "having t>1"};
    duplicados.param(QStringLiteral("CodPedido")) = CodPedido;
    duplicados.open();

    db::Query linha;
    linha.sql = QStringList{"select  id from estoqueficha", "where idProduto=:CodProd", "and   idPedido=:CodPedido",
                            "limit 1"};
    linha.param(QStringLiteral("CodPedido")) = CodPedido;
    db::Query apaga;
    apaga.sql = QStringList{"delete from estoqueficha where id=:id"};

    int removidas = 0;
    for (duplicados.first(); !duplicados.eof(); duplicados.next()) {
        linha.param(QStringLiteral("CodProd")) = duplicados.value(QStringLiteral("idProduto"));
        linha.open();
        apaga.param(QStringLiteral("id")) = linha.value(QStringLiteral("id"));
        apaga.execSql();
        // With product A on two lines and B on three, the loop runs twice and returns 2, leaving
        // one line of A and two of B.
        removidas += int(apaga.rowsAffected());
    }
    return removidas;
}
