#pragma once
#include "platform/report/Report.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The page model every report of the settlement follows: 88 lines a page, the line counter
// UModelo::linha that each report sets and advances itself, the check that turns the page, the
// text styles and the page headers.
namespace relatorios {

// What a page header shows besides the title.
struct Cabecalho {
    QString rota;    // `vendedor` of the chosen route: the route's name, " - ", the seller's
    QString usuario; // after "IMPRESSO POR: "
    QDateTime em;    // after "IMPRESSO EM: "
};

// Where "Relação de Fichas" is while it is produced: `atual` sheets of `total` printed.
using Progresso = std::function<void(int atual, int total)>;

inline constexpr report::Style cpi15{.bold = false, .pitch = 15};
inline constexpr report::Style cpi17{.bold = false, .pitch = 17};
inline constexpr report::Style cpi20{.bold = false, .pitch = 20};
inline constexpr report::Style negrito12{.bold = true, .pitch = 12};
inline constexpr report::Style negrito15{.bold = true, .pitch = 15};
inline constexpr report::Style negrito17{.bold = true, .pitch = 17};

inline const QString dinheiro = QStringLiteral("##,##0.00");

// The settings every report shares (88 lines at 8 lines per inch, margins of 5), with its own title,
// width and default pitch; saved, it is proposed as "title - route - date", or "title qual - route -
// date" for a report of one thing among many, such as one sheet.
report::Settings definicao(const QString& titulo, int colunas, int cpi, const Cabecalho& c, const QString& qual = {});

// Lines 1 to 3 at the right end: "PÁGINA n de &page&", when and by whom.
void carimbo(report::Report& r, int pagina, const Cabecalho& c);

// The header of every report but "Despesas": the title centred on line 1, the route on line 2, the
// carimbo and a rule across line 4.
void cabecalho(report::Report& r, int pagina, const QString& titulo, const Cabecalho& c);

// Moves UModelo::linha on by `linhas`; past the last line of the page it goes back to
// `primeiraLinha` of a new page.
void avanca(report::Report& r, int linhas, int primeiraLinha);

// An amount preceded by spaces up to 16 characters, for printing right-aligned.
QString preenchido(const QString& valor);

} // namespace relatorios
