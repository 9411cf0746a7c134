#pragma once
#include "platform/db/DatasetModel.h"

#include <QString>
#include <QVector>

class QDateEdit;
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

// The pieces the screens are laid out with, in the house look.
namespace paineis {

// `w` with its objectName set to `name`, so that tests find it.
template <class W> W* nomeado(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A caption: bold.
QLabel* legenda(const QString& text);

// A figure: bold, navy, right-aligned.
void destaque(QLabel* figure);

// A figure named `name`, as destaque() shows it.
QLabel* valor(const QString& name);

// A bold caption and, beside it, a right-aligned navy value named `name`, on row `row` of `grid`
// from column `col`. Returns the value.
QLabel* totalAoLado(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);

// A read-only grid named `name` on `ds`, with its columns.
ui::DBGrid* grade(const QString& name, db::Dataset* ds, const QVector<db::Column>& columns);

// A glow button named `name`.
ui::GlowButton* botao(const QString& name, const QString& caption, const QIcon& icon);

// "Sair [ESC]" (hint "SAIR [ESC]"), named btnSair: every window's way out.
ui::GlowButton* botaoSair(const QIcon& icon);

// A button bar of `bar` (a window's Panel1) holding only "Sair [ESC]" (hint "SAIR [ESC]"), at
// the right; returns the button, named btnSair.
ui::GlowButton* barraDeSair(QWidget* bar, const QIcon& icon);

// The grid of a search bar `bar`: the search button `pesquisar` over its two rows at the left, the
// captions on row 0 and their controls on row 1 from column 1.
QGridLayout* barraDePesquisa(QWidget* bar, QWidget* pesquisar);

// A tab page laid out by `box`, with the tabs' margins.
QWidget* aba(QLayout* box);

// A navy strip with `text` in white bold: the header over a list.
QLabel* faixa(const QString& text);

// A date picker named `name`: dd/mm/yyyy, with a drop-down calendar in Portuguese.
QDateEdit* data(const QString& name);

// The context menu `name` of `grid`, with one entry `caption` named `action`; returns the menu.
QMenu* menuDaGrade(ui::DBGrid* grid, const QString& name, const QString& action, const QString& caption);

} // namespace paineis
