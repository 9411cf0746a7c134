/*
 * Finds gaps, repeats and non-numeric texts in the sheet numbers of routes. Rows of pedidocliente
 * are fed to Numeracao, which groups their positions by number, and both counts and lists are
 * taken from that grouping. contaFichas does this for several routes and returns counts; Verifica
 * does it for one route and also fills the two memory tables, going back into its still open query
 * by row position for the details.
 */
#include "receivables/ControleFichas.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QMap>
#include <QRegularExpression>

namespace receber {
namespace {

// The sheets of a route by number: each whole number with the rows that use it, and the rows
// whose number is no number.
struct Numeracao {
    // Sorted by number: lacunas walks the keys upwards and Verifica takes the first and last key
    // as the range, so an unordered map would break both.
    QMap<qint64, QList<int>> usos;
    QList<int> naoNumericas;

    void conta(const QString& ficha, int linha)
    {
        // Eighteen digits fit in a qint64, so toLongLong cannot overflow; a text of 19 digits
        // counts as not numeric.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
        const QString texto = ficha.trimmed();
        if (digitos.match(texto).hasMatch())
            usos[texto.toLongLong()].append(linha);
        else
            naoNumericas.append(linha);
    }

    // Calls `faltam(de, ate)` for each run of unused numbers inside the range.
    template <class F> void lacunas(F faltam) const
    {
        // -1 stands for no number seen yet, as the pattern admits no sign. With keys 3, 4 and 8,
        // nothing is reported before 3 and the single call is faltam(5, 7).
        qint64 anterior = -1;
        for (auto it = usos.keyBegin(); it != usos.keyEnd(); ++it) {
            if (anterior >= 0 && *it > anterior + 1)
                faltam(anterior + 1, *it - 1);
            anterior = *it;
        }
    }

    ContagemFichas contagem() const
    {
        ContagemFichas c;
        // Both ends belong to the run, hence the + 1: 5 to 7 adds 3.
        lacunas([&c](qint64 de, qint64 ate) { c.faltando += ate - de + 1; });
        // Counts numbers, not sheets: a number on three sheets adds 1.
        for (const QList<int>& linhas : usos)
            if (linhas.size() > 1)
                ++c.repetidas;
        c.naoNumericas = int(naoNumericas.size());
        return c;
    }
};

} // namespace

QHash<qint64, ContagemFichas> contaFichas(const QList<qint64>& rotas)
{
    QHash<qint64, ContagemFichas> contagens;
    // An empty list would leave "in ()", which is not valid SQL.
    if (rotas.isEmpty())
        return contagens;
    QStringList lista;
    for (qint64 rota : rotas)
        lista << QString::number(rota);
    db::Query q;
    q.sql << "select rota, ficha from pedidocliente"
          << "where rota in (" + lista.join(QLatin1Char(',')) + ")"
          << "order by rota";
    q.open();
    QHash<qint64, Numeracao> porRota;
    for (q.first(); !q.eof(); q.next())
        porRota[q.asInt(QStringLiteral("rota"))].conta(q.asString(QStringLiteral("ficha")), q.recNo());
    // A route without rows gets no entry here, so a lookup with value() yields zero counts.
    for (auto it = porRota.cbegin(); it != porRota.cend(); ++it)
        contagens.insert(it.key(), it.value().contagem());
    return contagens;
}

ControleFichas::ControleFichas(QObject* parent)
    : QObject(parent), memFaltando(new db::MemTable(this)), memOcorrencias(new db::MemTable(this))
{
    memFaltando->setObjectName(QStringLiteral("memFaltando"));
    memFaltando->addField(QStringLiteral("de"), db::FieldKind::Integer);
    memFaltando->addField(QStringLiteral("ate"), db::FieldKind::Integer);
    memFaltando->addField(QStringLiteral("quantidade"), db::FieldKind::Integer);
    memOcorrencias->setObjectName(QStringLiteral("memOcorrencias"));
    memOcorrencias->addField(QStringLiteral("ficha"), db::FieldKind::Text);
    memOcorrencias->addField(QStringLiteral("id"), db::FieldKind::Integer);
    memOcorrencias->addField(QStringLiteral("nome"), db::FieldKind::Text);
    memOcorrencias->addField(QStringLiteral("emissao"), db::FieldKind::Date);
    memOcorrencias->addField(QStringLiteral("situacao"), db::FieldKind::Text);
}

void ControleFichas::Verifica(qint64 rota)
{
    // Cleared before the read: if it throws, the tables stay closed and the range stays -1, which
    // the window shows as blank.
    memFaltando->close();
    memOcorrencias->close();
    contagem = {};
    primeira = ultima = -1;
    db::Query q;
    // The left join keeps sheets whose customer is not found; their nome is null.
    q.sql << "select pedidocliente.id, pedidocliente.ficha, pedidocliente.emissao, clientes.nome"
          << "from pedidocliente"
          << "left join clientes on clientes.id = pedidocliente.idCliente"
          << "where pedidocliente.rota=" + QString::number(rota)
          << "order by pedidocliente.id";
    q.open();
    Numeracao n;
    for (q.first(); !q.eof(); q.next())
        n.conta(q.asString(QStringLiteral("ficha")), q.recNo());
    contagem = n.contagem();

    memFaltando->open();
    memOcorrencias->open();
    // Numeracao holds only row positions, so q must stay open and in the same order until the last
    // call.
    const auto ocorrencia = [&](int linha, const QString& situacao) {
        q.moveTo(linha);
        memOcorrencias->appendRecord({q.value(QStringLiteral("ficha")), q.value(QStringLiteral("id")),
                                      q.value(QStringLiteral("nome")), q.value(QStringLiteral("emissao")), situacao});
    };
    n.lacunas([this](qint64 de, qint64 ate) { memFaltando->appendRecord({de, ate, ate - de + 1}); });
    for (const QList<int>& linhas : n.usos)
        if (linhas.size() > 1)
            for (int linha : linhas)
                ocorrencia(linha, QStringLiteral("REPETIDA"));
    for (int linha : n.naoNumericas)
        ocorrencia(linha, QStringLiteral("NÃO NUMÉRICA"));
    if (!n.usos.isEmpty()) {
        primeira = n.usos.firstKey();
        ultima = n.usos.lastKey();
    }
    memFaltando->first();
    memOcorrencias->first();
}

} // namespace receber
