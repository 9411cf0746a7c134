#pragma once
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/format/Money.h"
#include "platform/format/Relogio.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <array>

namespace db {
class Query;
}

// What customers still owe, without widgets: the window, the collection list and the command-line
// reports read it.
//
// A sheet owes its value (the sum of its items) less what its entries paid and the discounts they
// gave, whatever their kind or route. The latest entry's `resta` is what the seller's device
// reckoned; where it differs from that by more than a cent the sheet is marked, and a sheet the
// device says is still owing is listed even when the reckoning says it is paid.
namespace receber {

// The age bands, by days past the due date: not yet due, 1 to 30, 31 to 60, 61 to 90, over 90.
inline constexpr int quantasFaixas = 5;
QString nomeDaFaixa(int faixa); // "A VENCER", "1 A 30 DIAS", ... "MAIS DE 90 DIAS"
QStringList nomesDasFaixas();
int faixaDoAtraso(int dias); // 0 for a sheet not yet due (0 days or fewer)

// How a list of open sheets is shown: on screen, in a spreadsheet.
QVector<db::Column> colunasAbertas();

// Which open sheets: zero and empty take every one.
struct Filtro {
    qint64 vendedor = 0; // the seller who made the sale
    qint64 rota = 0;     // the route it was sold on
    qint64 cliente = 0;
    QString cidade = QString(); // the customer's city, whole
    QString nome = QString();   // part of the customer's name; accents and case do not count
    int faixa = -1;      // one age band
};

enum class Ordem {
    PorCliente, // name, due date
    PorRua,     // city, neighbourhood, street, house number: the order the seller walks
};

class ContasReceber : public QObject {
    Q_OBJECT
public:
    explicit ContasReceber(QObject* parent = nullptr);

    // The open sheets: id, ficha, emissao, vencimento, idCliente, nome, vendedor, idRef, rota,
    // nomeRota, cidade, estado, bairro, endereco, contato1, valor, pago, desconto, saldo (still owed),
    // restaRota (the latest entry's resta; empty without entries), ultimoPagamento and ultimoValor
    // (the latest entry's day and amount), atraso (days past due, 0 when not yet due), faixa (its
    // name) and diverge ("SIM" where restaRota and saldo differ by more than a cent).
    db::Query* qryAbertas;
    // Every entry of one customer's sheets, newest first: id, data, ficha, idPedido, nomeRota,
    // tipo, forma, prestouconta, comissao, resta.
    db::Query* qryHistorico;

    // The day the ages are counted to.
    QDate hoje = relogio::hoje();

    // Set by each search.
    std::array<Money, quantasFaixas> TotalFaixa;
    std::array<int, quantasFaixas> QtFaixa{};
    Money Total;
    int Divergentes = 0;

    void Pesquisar(const Filtro& filtro, Ordem ordem = Ordem::PorCliente);
    void Historico(qint64 cliente);

    // The statement of the open sheets; its parameters are set by Pesquisar.
    static QStringList sqlAbertas(const Filtro& filtro, Ordem ordem);

private:
    void soma();
};

} // namespace receber
