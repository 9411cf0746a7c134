#pragma once

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace report {

// On-screen preview of a closed report: page navigation, zoom, finding a text, printing (on a graphic
// printer or the text printer), saving as a report file, PDF or text, opening a saved report, and
// sending it by e-mail. Pages are drawn by the same painter that prints and writes the PDF.
class PreviewDialog : public QDialog {
  Q_OBJECT

public:
  explicit PreviewDialog(const Report& report, QWidget* parent = nullptr);

private:
  // One place where the text looked for was found.
  struct Hit {
    int page;
    Mark mark;
  };

  void showPage(int index);
  void findAll();
  void showHit(int hit);
  void nextHit(int step);
  void imprimir();
  void abrir();
  void enviarPorEmail();
  void salvar(const QString& caption, const QString& suffix, const QString& filter,
              bool (*write)(const Report&, const QString&));

  Report m_report;
  int m_index = 0;
  QList<Hit> m_hits;
  int m_hit = -1; // the hit shown, -1 for none
  QPushButton* m_primeira;
  QPushButton* m_anterior;
  QPushButton* m_proxima;
  QPushButton* m_ultima;
  QLabel* m_pagina;
  QComboBox* m_zoom;
  QLineEdit* m_localizar;
  QLabel* m_achados;
  QScrollArea* m_rolagem;
  QLabel* m_imagem;
};

}
