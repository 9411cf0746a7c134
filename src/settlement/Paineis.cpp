/*
 * Lays out the captions and value labels for totals, handing each value label back through a
 * reference parameter so that the caller can fill it in later.
 */
#include "settlement/Paineis.h"

#include "platform/db/Dataset.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace paineis {

QGridLayout* totaisDeVenda(const QStringList& names, QLabel*& total, QLabel*& comissao, QLabel*& liquido,
                           QLabel*& quantidade)
{
    // The grid is created without a parent, so the caller has to place it in a layout or widget.
    auto* grid = new QGridLayout;
    total = totalAoLado(grid, 0, 0, QStringLiteral("TOTAL DA VENDA"), names.at(0));
    comissao = totalAoLado(grid, 0, 3, QStringLiteral("TOTAL DA COMISSÃO"), names.at(1));
    liquido = totalAoLado(grid, 1, 0, QStringLiteral("TOTAL LÍQUIDO"), names.at(2));
    quantidade = totalAoLado(grid, 1, 3, QStringLiteral("QUANTIDADE DE FICHAS"), names.at(3));
    // Column 2 is the gap between the two pairs of figures, and column 5 takes the spare width.
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(5, 1);
    return grid;
}

QWidget* totalAcima(const QString& name, QLabel*& value)
{
    auto* strip = new QWidget;
    auto* box = new QVBoxLayout(strip);
    box->setContentsMargins(8, 4, 8, 4);
    box->setSpacing(2);
    value = valor(name);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->addWidget(legenda(QStringLiteral("TOTAL")));
    box->addWidget(value);
    return strip;
}

} // namespace paineis
