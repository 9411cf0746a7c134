#pragma once
#include "platform/db/DatasetModel.h"

#include <QString>
#include <QVector>

class QDateEdit;
class QIcon;
class QLabel;

namespace db {
class Dataset;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

// The pieces the screens are built from, in the house look.
namespace componentes {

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

// A read-only grid named `name` on `ds`, with its columns.
ui::DBGrid* grade(const QString& name, db::Dataset* ds, const QVector<db::Column>& columns);

// A glow button named `name`.
ui::GlowButton* botao(const QString& name, const QString& caption, const QIcon& icon);

// A navy strip with `text` in white bold: the header over a list.
QLabel* faixa(const QString& text);

// A date picker named `name`: dd/mm/yyyy, with a drop-down calendar in Portuguese.
QDateEdit* data(const QString& name);

} // namespace componentes
