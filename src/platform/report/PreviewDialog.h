#pragma once

#include "platform/report/Report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace report {

// On-screen preview of a closed report: page navigation, zoom, printing and saving as PDF or text.
// Pages are drawn by the same painter that prints and writes the PDF.
class PreviewDialog : public QDialog {
  Q_OBJECT

public:
  explicit PreviewDialog(const Report& report, QWidget* parent = nullptr);

private:
  void showPage(int index);
  void imprimir();
  void salvar(const QString& caption, const QString& suffix, const QString& filter,
              bool (*write)(const Report&, const QString&));

  Report m_report;
  int m_index = 0;
  QPushButton* m_primeira;
  QPushButton* m_anterior;
  QPushButton* m_proxima;
  QPushButton* m_ultima;
  QLabel* m_pagina;
  QComboBox* m_zoom;
  QLabel* m_imagem;
};

}
