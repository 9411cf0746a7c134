/*
 * Reads a number typed in Brazilian notation and checks it against a rule, giving back the value
 * with a Portuguese message that is empty when the number is accepted. leNumero checks the form,
 * then the count of decimals, and only then converts the text and passes the value to
 * confereNumero for sign, zero and limit. The messages are lower-case fragments without a full
 * stop, which avisoDeNumero completes with the field's name.
 */
#include "platform/format/Numero.h"

#include "platform/format/Format.h"

#include <QRegularExpression>

namespace fmt {

namespace {

QString exemploDeCasas(int casas)
{
  return QStringLiteral("1,") + QStringLiteral("2345678901").left(casas);
}

// A number as the rule takes it, for the message of text that is none.
QString exemploDaRegra(const RegraNumero& r)
{
  const QString inteiro = r.milhar ? QStringLiteral("1.234") : QStringLiteral("1234");
  return r.casas == 0 ? inteiro : inteiro + QLatin1Char(',') + QStringLiteral("56").left(r.casas);
}

QString maiorValor(const RegraNumero& r)
{
  // Two places give "#,##0.##", so a limit of 999.5 shows as 999,5.
  QString padrao = QStringLiteral("#,##0");
  if (r.casas > 0)
    padrao += QLatin1Char('.') + QString(r.casas, QLatin1Char('#'));
  return formatFloat(padrao, r.maximo);
}

} // namespace

NumeroLido leNumero(const QString& texto, const RegraNumero& regra)
{
  static const QRegularExpression brasileiro(QStringLiteral("^-?(\\d+|\\d{1,3}(\\.\\d{3})+)(,(\\d*))?$"));
  // The empty second group keeps the decimals in group 4, as in the pattern with thousands, so one
  // capture number serves both.
  static const QRegularExpression semMilhar(QStringLiteral("^-?(\\d+)()(,(\\d*))?$"));
  static const QRegularExpression pontoDecimal(QStringLiteral("^-?\\d+\\.\\d+$"));
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("-"))
    return {0, QStringLiteral("digite um número")};
  const QRegularExpressionMatch m = (regra.milhar ? brasileiro : semMilhar).match(t);
  if (!m.hasMatch()) {
    // With thousands allowed, "1.234" has already matched as 1234; "1.5" lands here and is
    // answered with 1,5.
    if (pontoDecimal.match(t).hasMatch())
      return {0, QStringLiteral("use vírgula para separar os decimais, como em %1")
                     .arg(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')))};
    if (regra.casas == 0)
      return {0, QStringLiteral("digite só algarismos, como em %1").arg(exemploDaRegra(regra))};
    return {0, QStringLiteral("digite só algarismos, com vírgula antes dos decimais, como em %1").arg(exemploDaRegra(regra))};
  }
  const int casas = int(m.captured(4).size());
  if (casas > regra.casas) {
    if (regra.casas == 0)
      return {0, QStringLiteral("digite um número inteiro, sem casas decimais")};
    return {0, QStringLiteral("use no máximo %1 %2, como em %3")
                   .arg(regra.casas)
                   .arg(regra.casas == 1 ? QStringLiteral("casa decimal") : QStringLiteral("casas decimais"),
                        exemploDeCasas(regra.casas))};
  }
  QString c = t;
  // Grouping points go before the comma becomes a point, or the decimal point would be removed
  // too: "1.234,5" turns into 1234.5.
  c.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  if (c.endsWith(QLatin1Char('.')))
    c.chop(1);
  const double valor = c.toDouble() + 0.0; // "-0" is zero
  return {valor, confereNumero(valor, regra)};
}

QString confereNumero(double valor, const RegraNumero& regra)
{
  if (!regra.negativo && valor < 0)
    return QStringLiteral("o valor não pode ser negativo");
  if (!regra.zero && valor == 0)
    return QStringLiteral("digite um número maior que zero");
  // Where negatives are allowed the limit holds on both sides: with maximo 100, -150 is refused as
  // well.
  if (valor > regra.maximo || (regra.negativo && -valor > regra.maximo))
    return QStringLiteral("o maior valor aceito é %1").arg(maiorValor(regra));
  return QString();
}

QString avisoDeNumero(const QString& campo, const QString& erro)
{
  return QStringLiteral("%1: %2.").arg(campo, erro);
}

} // namespace fmt
