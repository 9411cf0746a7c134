#pragma once
// What a grid shows, read as the user reads it.
#include <QAbstractItemView>
#include <QStringList>

// Row `linha` of `grade`, cell by cell.
inline QStringList linhaDaGrade(const QAbstractItemView* grade, int linha)
{
    QStringList out;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        out << grade->model()->index(linha, c).data().toString();
    return out;
}

// Column `coluna` of `grade`, row by row.
inline QStringList colunaDaGrade(const QAbstractItemView* grade, int coluna = 0)
{
    QStringList out;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        out << grade->model()->index(r, coluna).data().toString();
    return out;
}

inline QStringList titulosDaGrade(const QAbstractItemView* grade)
{
    QStringList out;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        out << grade->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}
