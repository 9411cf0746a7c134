#pragma once
#include "shell/UModelo.h"

#include <QStringList>

class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class DBLookupComboBox;
class GlowButton;
} // namespace ui

namespace uPedidos {
// The number of sheets the last search found.
inline int registros = 0;

// The head of every list of sheets with their value: each sheet's items priced and summed as
// valor1, with its customer's and seller's names, only where customer, seller and route exist.
QStringList sqlFichasComValor();

// Makes `q` the sheet search: the sheets with items, an existing customer, seller and route,
// stamped from the start of day `de` to the end of day `ate`, of route `rota` when it is above 0,
// whose customer's name holds `texto` when it is not empty; at most 500, by sheet id.
void montaPesquisa(db::Query& q, const QString& texto, const QDate& de, const QDate& ate, qint64 rota);
} // namespace uPedidos

// The sheets of one route in a period, optionally of customers by name, with each sheet's value;
// a double click shows the sheet whole. It only reads.
class TfrmPedidos : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPedidos(QWidget* parent = nullptr);

    db::Query* qryLista;
    db::Query* qryPedidos;

    ui::GlowButton* btnPesquisar;
    QLineEdit* Edit1;
    QLabel* Label4;
    QDateEdit* dt1;
    QDateEdit* dt2;
    ui::DBLookupComboBox* DBLookupComboBox1;
    ui::GlowButton* btnSair;
    ui::DBGrid* DBGrid1;

    void btnPesquisarClick();
    void DBGrid1DblClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaBarra();
    void Pesquisa();
};

inline TfrmPedidos* frmPedidos = nullptr;
