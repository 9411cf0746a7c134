#include "platform/report/PreviewDialog.h"

#include "platform/report/PagePainter.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {
namespace {

QPushButton* button(QWidget* parent, QBoxLayout* layout, const QString& name, const QString& caption)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  layout->addWidget(b);
  return b;
}

} // namespace

PreviewDialog::PreviewDialog(const Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
  setWindowTitle(report.settings().title);
  resize(900, 720);

  auto* bar = new QHBoxLayout;
  m_primeira = button(this, bar, QStringLiteral("btnPrimeira"), QStringLiteral("Primeira"));
  m_anterior = button(this, bar, QStringLiteral("btnAnterior"), QStringLiteral("Anterior"));
  m_pagina = new QLabel(this);
  m_pagina->setObjectName(QStringLiteral("lblPagina"));
  bar->addWidget(m_pagina);
  m_proxima = button(this, bar, QStringLiteral("btnProxima"), QStringLiteral("Próxima"));
  m_ultima = button(this, bar, QStringLiteral("btnUltima"), QStringLiteral("Última"));
  bar->addSpacing(16);
  bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
  m_zoom = new QComboBox(this);
  m_zoom->setObjectName(QStringLiteral("cmbZoom"));
  for (const int percent : {50, 75, 100, 125, 150, 200}) m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
  m_zoom->setCurrentIndex(m_zoom->findData(100));
  bar->addWidget(m_zoom);
  bar->addStretch();
  QPushButton* imprimir = button(this, bar, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
  QPushButton* pdf = button(this, bar, QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF"));
  QPushButton* texto = button(this, bar, QStringLiteral("btnSalvarTexto"), QStringLiteral("Salvar texto"));
  QPushButton* fechar = button(this, bar, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

  m_imagem = new QLabel(this);
  m_imagem->setObjectName(QStringLiteral("lblImagem"));
  auto* scroll = new QScrollArea(this);
  scroll->setBackgroundRole(QPalette::Dark);
  scroll->setAlignment(Qt::AlignHCenter);
  scroll->setWidget(m_imagem);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll);

  const int last = int(m_report.pages().size()) - 1;
  connect(m_primeira, &QPushButton::clicked, this, [this] { showPage(0); });
  connect(m_anterior, &QPushButton::clicked, this, [this] { showPage(m_index - 1); });
  connect(m_proxima, &QPushButton::clicked, this, [this] { showPage(m_index + 1); });
  connect(m_ultima, &QPushButton::clicked, this, [this, last] { showPage(last); });
  connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { showPage(m_index); });
  connect(imprimir, &QPushButton::clicked, this, &PreviewDialog::imprimir);
  connect(pdf, &QPushButton::clicked, this,
          [this] { salvar(QStringLiteral("Salvar PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"), savePdf); });
  connect(texto, &QPushButton::clicked, this, [this] {
    salvar(QStringLiteral("Salvar texto"), QStringLiteral(".txt"), QStringLiteral("Texto (*.txt)"), saveText);
  });
  connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
  showPage(0);
}

void PreviewDialog::showPage(int index)
{
  const int count = int(m_report.pages().size());
  m_index = std::clamp(index, 0, std::max(count - 1, 0));
  m_pagina->setText(QStringLiteral("Página %1 de %2").arg(count == 0 ? 0 : m_index + 1).arg(count));
  m_primeira->setEnabled(m_index > 0);
  m_anterior->setEnabled(m_index > 0);
  m_proxima->setEnabled(m_index < count - 1);
  m_ultima->setEnabled(m_index < count - 1);
  if (count == 0) return;
  const int dpi = logicalDpiX() * m_zoom->currentData().toInt() / 100;
  m_imagem->setPixmap(QPixmap::fromImage(pageImage(m_report, m_index, dpi)));
  m_imagem->adjustSize();
}

void PreviewDialog::imprimir()
{
  const int count = int(m_report.pages().size());
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(pageLayout(m_report));
  printer.setDocName(m_report.settings().title);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  dialog.setMinMax(1, count);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool range = printer.printRange() == QPrinter::PageRange;
  if (!printPages(printer, m_report, range ? printer.fromPage() : 1, range ? printer.toPage() : count))
    ui::Prompt::warning(QStringLiteral("Não foi possível imprimir o relatório."));
}

void PreviewDialog::salvar(const QString& caption, const QString& suffix, const QString& filter,
                           bool (*write)(const Report&, const QString&))
{
  const Settings& s = m_report.settings();
  const QString name = ui::nomeDeArquivo({s.fileName.isEmpty() ? s.title : s.fileName});
  const QString path = ui::ondeSalvar(this, caption, name, suffix, filter);
  if (path.isEmpty()) return;
  if (write(m_report, path))
    ui::avisaBreve(m_imagem, QStringLiteral("Salvo em %1").arg(path));
  else
    ui::Prompt::warning(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

}
