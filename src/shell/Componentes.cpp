/*
 * Builds small widgets with their fonts, colours and names already set, so that screens get one
 * look from one place. Each builder returns a new widget without a parent, which the caller must
 * put in a layout or give an owner; destaque instead restyles a label that exists.
 */
#include "shell/Componentes.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>

namespace componentes {

QLabel* legenda(const QString& text)
{
    auto* l = new QLabel(text);
    // font() hands out a copy, so the change takes effect only through setFont.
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

QLabel* faixa(const QString& text)
{
    QLabel* l = legenda(text);
    // A label does not paint its Window colour unless it fills its background, and the white text
    // would be lost without the navy.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(4, 3, 4, 3);
    return l;
}

QDateEdit* data(const QString& name)
{
    auto* d = new QDateEdit;
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // Gives the calendar its Portuguese month and day names; the order of day, month and year
    // comes from the format above.
    d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return d;
}

} // namespace componentes
