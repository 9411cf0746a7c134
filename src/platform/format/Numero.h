#pragma once

#include <QString>

// Numbers as a clerk types them in Brazil: "1.234,56", "1234,56", "12,5" (points only between groups
// of three digits, a comma before the decimals).
namespace fmt {

struct RegraNumero {
  int casas = 2;              // decimals allowed
  double maximo = 1e15;       // the largest value accepted
  bool negativo = false;      // whether a value below zero is accepted
  bool zero = true;           // whether zero is accepted
  bool milhar = true;         // whether points may group the thousands ("1.000" is then one thousand)
};

struct NumeroLido {
  double valor = 0;
  QString erro; // empty when the text is a number the rule accepts; otherwise what is wrong and how to type it
  bool ok() const { return erro.isEmpty(); }
};

NumeroLido leNumero(const QString& texto, const RegraNumero& regra = {});
// A value already held (read from the database, or read from text before) checked against the rule's
// sign and limits; its decimals are not counted, a column's own rounding being no fault of the clerk.
QString confereNumero(double valor, const RegraNumero& regra);
// The message of a refused number, naming the field by its label: "KM FINAL: use vírgula ...".
QString avisoDeNumero(const QString& campo, const QString& erro);

} // namespace fmt
