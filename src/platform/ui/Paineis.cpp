/*
 * Makes the ready-styled, named widgets that screens are laid out with. The small helpers feed the
 * larger ones: legenda supplies the bold label that totalAoLado and faixa build on, valor gets its
 * look from destaque, and barraDeSair takes its button from botaoSair, which goes through botao.
 * No state is kept between calls. New widgets are made without a parent, so the caller must place
 * them in a layout or under a parent for Qt to delete them.
 */
#include "platform/ui/Paineis.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace paineis {

QLabel* legenda(const QString& text)
{
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void destaque(QLabel* figure)
{
    QFont f = figure->font();
    f.setBold(true);
    figure->setFont(f);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = figure->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    figure->setPalette(p);
}

QLabel* valor(const QString& name)
{
    auto* v = new QLabel;
    v->setObjectName(name);
    destaque(v);
    return v;
}

QLabel* totalAoLado(QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    QLabel* v = valor(name);
    v->setMinimumWidth(90);
    grid->addWidget(legenda(caption), row, col);
    // One call fills two columns, so a second total on the same row starts at `col + 2`.
    grid->addWidget(v, row, col + 1);
    return v;
}

ui::DBGrid* grade(const QString& name, db::Dataset* ds, const QVector<db::Column>& columns)
{
    auto* g = new ui::DBGrid;
    g->setObjectName(name);
    g->setDataset(ds);
    g->setColumns(columns);
    // a text wider than its column is cut at the edge: a date keeps its year, not an ellipsis
    g->setTextElideMode(Qt::ElideNone);
    g->setWordWrap(false);
    return g;
}

ui::GlowButton* botao(const QString& name, const QString& caption, const QIcon& icon)
{
    auto* b = new ui::GlowButton(caption);
    b->setObjectName(name);
    b->setIcon(icon);
    return b;
}

ui::GlowButton* botaoSair(const QIcon& icon)
{
    ui::GlowButton* sair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"), icon);
    sair->setToolTip(QStringLiteral("SAIR [ESC]"));
    return sair;
}

ui::GlowButton* barraDeSair(QWidget* bar, const QIcon& icon)
{
    ui::GlowButton* sair = botaoSair(icon);
    auto* box = new QHBoxLayout(bar);
    box->setContentsMargins(6, 4, 6, 4);
    // The stretch comes before the button, so it takes the spare width and pushes the button to
    // the right edge.
    box->addStretch(1);
    box->addWidget(sair);
    return sair;
}

QGridLayout* barraDePesquisa(QWidget* bar, QWidget* pesquisar)
{
    auto* g = new QGridLayout(bar);
    g->setContentsMargins(6, 2, 6, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    // The button spans rows 0 and 1 of column 0, which is why captions and controls must start at
    // column 1.
    g->addWidget(pesquisar, 0, 0, 2, 1, Qt::AlignVCenter);
    return g;
}

QWidget* aba(QLayout* box)
{
    auto* page = new QWidget;
    box->setContentsMargins(4, 4, 4, 4);
    page->setLayout(box);
    return page;
}

QLabel* faixa(const QString& text)
{
    QLabel* l = legenda(text);
    // Without this a label leaves its background to its parent, and the navy set below would not
    // be painted.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(4, 3, 4, 3);
    return l;
}

QMenu* menuDaGrade(ui::DBGrid* grid, const QString& name, const QString& action, const QString& caption)
{
    QMenu* menu = grid->contextMenu();
    menu->setObjectName(name);
    menu->addAction(caption)->setObjectName(action);
    return menu;
}

QDateEdit* data(const QString& name)
{
    auto* d = new QDateEdit;
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // The locale gives the calendar its month and weekday names; the typed form is already fixed
    // by the display format.
    d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return d;
}

} // namespace paineis
