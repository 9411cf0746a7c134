#include "settlement/Paineis.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace paineis {

namespace {

QLabel* valor(const QString& name)
{
    auto* v = new QLabel;
    v->setObjectName(name);
    destaque(v);
    return v;
}

} // namespace

QLabel* totalAoLado(QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    QLabel* v = valor(name);
    v->setMinimumWidth(90);
    grid->addWidget(legenda(caption), row, col);
    grid->addWidget(v, row, col + 1);
    return v;
}

QGridLayout* totaisDeVenda(const QStringList& names, QLabel*& total, QLabel*& comissao, QLabel*& liquido,
                           QLabel*& quantidade)
{
    auto* grid = new QGridLayout;
    total = totalAoLado(grid, 0, 0, QStringLiteral("TOTAL DA VENDA"), names.at(0));
    comissao = totalAoLado(grid, 0, 3, QStringLiteral("TOTAL DA COMISSÃO"), names.at(1));
    liquido = totalAoLado(grid, 1, 0, QStringLiteral("TOTAL LÍQUIDO"), names.at(2));
    quantidade = totalAoLado(grid, 1, 3, QStringLiteral("QUANTIDADE DE FICHAS"), names.at(3));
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

QWidget* aba(QLayout* box)
{
    auto* page = new QWidget;
    box->setContentsMargins(4, 4, 4, 4);
    page->setLayout(box);
    return page;
}

QMenu* menuDaGrade(ui::DBGrid* grid, const QString& name, const QString& action, const QString& caption)
{
    QMenu* menu = grid->contextMenu();
    menu->setObjectName(name);
    menu->addAction(caption)->setObjectName(action);
    return menu;
}

} // namespace paineis
