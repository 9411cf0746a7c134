#pragma once
#include <QHash>
#include <QList>
#include <QObject>

namespace db {
class MemTable;
}

// Sheet-number control of a route, without widgets.
//
// A sheet number is text. One made only of digits (blanks around it aside) is that whole number:
// "07" and "7" are the same sheet number. Any other text ("12A", "", "7.5") is not a number: such a
// sheet is listed apart and counts neither in the route's range nor as a repeat. The range runs from
// the route's smallest number to its largest; the numbers inside it that no sheet uses are missing.
namespace receber {

struct ContagemFichas {
    qint64 faltando = 0; // numbers missing inside the range
    int repetidas = 0;   // numbers used by more than one sheet
    int naoNumericas = 0; // sheets whose number is not a whole number
    bool operator==(const ContagemFichas&) const = default;
};

// The counts of each of `rotas` in one read (a route without sheets counts nothing).
QHash<qint64, ContagemFichas> contaFichas(const QList<qint64>& rotas);

class ControleFichas : public QObject {
    Q_OBJECT
public:
    explicit ControleFichas(QObject* parent = nullptr);

    // The missing numbers, a row per run of them: de, ate, quantidade.
    db::MemTable* memFaltando;
    // Every sheet of a repeated number, then every sheet whose number is not a number:
    // ficha, id, nome (customer), emissao, situacao ("REPETIDA" or "NÃO NUMÉRICA").
    db::MemTable* memOcorrencias;
    ContagemFichas contagem;
    qint64 primeira = -1; // the range; -1 when the route has no numbered sheet
    qint64 ultima = -1;

    void Verifica(qint64 rota);
};

} // namespace receber
