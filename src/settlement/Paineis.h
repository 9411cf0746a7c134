#pragma once
#include "shell/Componentes.h"

#include <QString>
#include <QStringList>

class QGridLayout;
class QLabel;
class QLayout;
class QMenu;
class QWidget;

namespace ui {
class DBGrid;
} // namespace ui

// The pieces the settlement window's tabs are built from.
namespace paineis {

using componentes::botao;
using componentes::destaque;
using componentes::faixa;
using componentes::grade;
using componentes::legenda;

// A bold caption and, beside it, a right-aligned navy value named `name`, on row `row` of `grid`
// from column `col`. Returns the value.
QLabel* totalAoLado(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);

// The four figures under a list of sales: "TOTAL DA VENDA", "TOTAL DA COMISSÃO", "TOTAL LÍQUIDO"
// and "QUANTIDADE DE FICHAS", two by two; the values get the four names, in that order.
QGridLayout* totaisDeVenda(const QStringList& names, QLabel*& total, QLabel*& comissao, QLabel*& liquido,
                           QLabel*& quantidade);

// A strip with a bold "TOTAL" over a navy value named `name`.
QWidget* totalAcima(const QString& name, QLabel*& value);

// A tab page laid out by `box`, with the tabs' margins.
QWidget* aba(QLayout* box);

// The context menu `name` of `grid`, with one entry `caption` named `action`; returns the menu.
QMenu* menuDaGrade(ui::DBGrid* grid, const QString& name, const QString& action, const QString& caption);

} // namespace paineis
