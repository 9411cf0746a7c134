#include "month/Graficos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>

namespace mes {
namespace {

double reais(Money m)
{
    return m.format(QStringLiteral("0.00")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The value axis in reais, from zero (a balance below zero never shows here: sales and collections).
QValueAxis* eixoEmReais(double maior)
{
    auto* eixo = new QValueAxis;
    // whole reais on the labels: a range of at least ten keeps them apart
    eixo->setRange(0, std::max(maior * 1.1, 10.0));
    eixo->setLabelFormat(QStringLiteral("%.0f"));
    eixo->setTitleText(QStringLiteral("R$"));
    eixo->applyNiceNumbers();
    return eixo;
}

QChart* novo(const QString& titulo)
{
    auto* g = new QChart;
    g->setTitle(titulo);
    g->setAnimationOptions(QChart::NoAnimation);
    g->legend()->setAlignment(Qt::AlignBottom);
    return g;
}

} // namespace

std::pair<QDate, QDate> dozeMeses(const QDate& ultimoDia)
{
    const QDate ultimoMes(ultimoDia.year(), ultimoDia.month(), 1);
    return {ultimoMes.addMonths(-11), ultimoMes.addMonths(1).addDays(-1)};
}

VendasDoAno vendasDoAno(const QList<Linha>& linhas, const QDate& ultimoDia)
{
    VendasDoAno v;
    v.primeiroMes = dozeMeses(ultimoDia).first;
    for (const Linha& l : linhas) {
        const int mes = int((l.rota.inicio.year() - v.primeiroMes.year()) * 12 + l.rota.inicio.month() - v.primeiroMes.month());
        if (mes < 0 || mes >= 12)
            continue;
        qsizetype quem = v.vendedores.indexOf(l.rota.vendedor);
        if (quem < 0) {
            v.vendedores.append(l.rota.vendedor);
            v.vendas.append(std::array<Money, 12>{});
            quem = v.vendedores.size() - 1;
        }
        v.vendas[quem][std::size_t(mes)] += l.vendas;
    }
    return v;
}

QChart* graficoVendasECobrancas(const QList<Linha>& linhas)
{
    QChart* g = novo(QStringLiteral("VENDAS E COBRANÇAS POR ROTA"));
    auto* vendas = new QBarSet(QStringLiteral("VENDAS"));
    auto* cobrancas = new QBarSet(QStringLiteral("COBRANÇAS"));
    QStringList rotas;
    double maior = 0;
    for (const Linha& l : linhas) {
        *vendas << reais(l.vendas);
        *cobrancas << reais(l.cobrancas);
        maior = std::max({maior, reais(l.vendas), reais(l.cobrancas)});
        rotas << QString::number(l.rota.id);
    }
    auto* serie = new QBarSeries;
    serie->append(vendas);
    serie->append(cobrancas);
    g->addSeries(serie);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(rotas);
    eixoX->setTitleText(QStringLiteral("ROTA"));
    // past a few dozen routes the numbers run into one another
    eixoX->setLabelsVisible(rotas.size() <= 40);
    g->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    QValueAxis* eixoY = eixoEmReais(maior);
    g->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    return g;
}

QChart* graficoVendasDoAno(const VendasDoAno& v)
{
    if (!v.primeiroMes.isValid()) // not read yet
        return novo(QStringLiteral("VENDAS DE CADA VENDEDOR NOS ÚLTIMOS 12 MESES: CLIQUE EM \"LER 12 MESES\""));
    QChart* g = novo(QStringLiteral("VENDAS DE CADA VENDEDOR NOS ÚLTIMOS 12 MESES"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QStringList meses;
    for (int m = 0; m < 12; ++m) {
        const QDate d = v.primeiroMes.addMonths(m);
        meses << br.monthName(d.month(), QLocale::ShortFormat).left(3).toUpper() + QLatin1Char('/') +
                     QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'));
    }
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(meses);
    g->addAxis(eixoX, Qt::AlignBottom);
    double maior = 0;
    for (qsizetype s = 0; s < v.vendedores.size(); ++s)
        for (Money m : v.vendas.at(s))
            maior = std::max(maior, reais(m));
    QValueAxis* eixoY = eixoEmReais(maior);
    g->addAxis(eixoY, Qt::AlignLeft);
    for (qsizetype s = 0; s < v.vendedores.size(); ++s) {
        auto* linha = new QLineSeries;
        linha->setName(v.vendedores.at(s));
        linha->setPointsVisible(true);
        for (int m = 0; m < 12; ++m)
            linha->append(m, reais(v.vendas.at(s)[std::size_t(m)]));
        g->addSeries(linha);
        linha->attachAxis(eixoX);
        linha->attachAxis(eixoY);
    }
    return g;
}

QImage imagem(QChart* grafico, const QSize& tamanho)
{
    // laid out at half the size and drawn at twice the density: the letters come out as large on
    // paper as on the screen, and sharp
    QChartView vista(grafico);
    vista.setRenderHint(QPainter::Antialiasing);
    vista.resize(tamanho / 2);
    // laid out as a shown window is, though never on the screen
    vista.setAttribute(Qt::WA_DontShowOnScreen);
    vista.show();
    QImage out(tamanho, QImage::Format_RGB32);
    out.setDevicePixelRatio(2);
    out.fill(Qt::white);
    static_cast<QWidget&>(vista).render(&out); // the widget's, which honours the density
    out.setDevicePixelRatio(1);
    vista.setChart(new QChart); // the chart stays the caller's
    return out;
}

} // namespace mes
