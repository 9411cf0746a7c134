#pragma once
#include "platform/db/DatasetModel.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QGridLayout;
class QIcon;
class QLabel;
class QLayout;
class QMenu;
class QWidget;

namespace db {
class Dataset;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

// The pieces the settlement window's tabs are built from.
namespace paineis {

// A caption: bold.
QLabel* legenda(const QString& text);

// A figure: bold, navy, right-aligned.
void destaque(QLabel* figure);

// A bold caption and, beside it, a right-aligned navy value named `name`, on row `row` of `grid`
// from column `col`. Returns the value.
QLabel* totalAoLado(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);

// The four figures under a list of sales: "TOTAL DA VENDA", "TOTAL DA COMISSÃO", "TOTAL LÍQUIDO"
// and "QUANTIDADE DE FICHAS", two by two; the values get the four names, in that order.
QGridLayout* totaisDeVenda(const QStringList& names, QLabel*& total, QLabel*& comissao, QLabel*& liquido,
                           QLabel*& quantidade);

// A strip with a bold "TOTAL" over a navy value named `name`.
QWidget* totalAcima(const QString& name, QLabel*& value);

// A read-only grid named `name` on `ds`, with its columns.
ui::DBGrid* grade(const QString& name, db::Dataset* ds, const QVector<db::Column>& columns);

// A glow button named `name`.
ui::GlowButton* botao(const QString& name, const QString& caption, const QIcon& icon);

// A tab page laid out by `box`, with the tabs' margins.
QWidget* aba(QLayout* box);

// A navy strip with `text` in white bold: the header over a list.
QLabel* faixa(const QString& text);

// The context menu `name` of `grid`, with one entry `caption` named `action`; returns the menu.
QMenu* menuDaGrade(ui::DBGrid* grid, const QString& name, const QString& action, const QString& caption);

} // namespace paineis
