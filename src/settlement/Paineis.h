#pragma once
#include "platform/ui/Paineis.h"

#include <QStringList>

// The pieces only the settlement window's tabs are built from.
namespace paineis {

// The four figures under a list of sales: "TOTAL DA VENDA", "TOTAL DA COMISSÃO", "TOTAL LÍQUIDO"
// and "QUANTIDADE DE FICHAS", two by two; the values get the four names, in that order.
QGridLayout* totaisDeVenda(const QStringList& names, QLabel*& total, QLabel*& comissao, QLabel*& liquido,
                           QLabel*& quantidade);

// A strip with a bold "TOTAL" over a navy value named `name`.
QWidget* totalAcima(const QString& name, QLabel*& value);

} // namespace paineis
