#pragma once
#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn in code: the backgrounds of the login and the main window
// and the main toolbar's pictograms.
namespace artwork {

QPixmap loginBackground(QSize size);
// Draws the login's background ahead, on any thread: the next login of that size takes it instead
// of drawing its own.
void prepareLoginBackground(QSize size);
QPixmap mainBackground(QSize size);

enum class Pictogram { User, Customers, Product, Vehicle, Route, Orders, Expenses, Settlement, Receivables, Maintenance, Session, Exit };
QIcon pictogram(Pictogram kind);

} // namespace artwork
