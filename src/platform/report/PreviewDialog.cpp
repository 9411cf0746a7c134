/*
 * Shows a report page by page and lets the user search, print, save, mail or replace it. Nearly
 * all changes of view end in showPage(), which clamps the index, updates the buttons and draws the
 * page with the current hit marked. A search runs through findAll(), which rebuilds the list of
 * hits, then showHit(), which picks one and shows its page. The hits are positions in the texts of
 * m_report, so they must be rebuilt whenever the report is replaced, as abrir() does.
 */
#include "platform/report/PreviewDialog.h"

#include "platform/report/Email.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TextPrinter.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Prompt.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace report {
namespace {

// A button whose hint names its shortcut.
QPushButton* button(QWidget* parent, QBoxLayout* layout, const QString& name, const QString& caption,
                    const QString& hint, const QKeySequence& key = {})
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Buttons in a QDialog are auto-default otherwise, and Enter in the search field would also
  // press one of them instead of only going to the next hit.
  b->setAutoDefault(false);
  if (!key.isEmpty()) b->setShortcut(key);
  b->setToolTip(key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText)));
  layout->addWidget(b);
  return b;
}

// A letter as it is looked for: without its accent, in capitals.
QChar folded(QChar c)
{
  // Decomposition puts the base letter first and its accents after it, so the first character is
  // enough: "ã" becomes "a" and a tilde, and gives "A".
  const QString plain = QString(c).normalized(QString::NormalizationForm_D);
  return (plain.isEmpty() ? c : plain.at(0)).toUpper();
}

// One character goes in and one comes out, so a position in the folded text is the same position
// in the original. The marks made in findAll() depend on this.
QString folded(const QString& text)
{
  QString f = text;
  for (QChar& c : f) c = folded(c);
  return f;
}

} // namespace

// The dialog works on its own report member, which abrir() can replace without touching the
// caller's.
PreviewDialog::PreviewDialog(const Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
  setWindowTitle(report.settings().title);
  resize(1000, 740);

  auto* bar = new QHBoxLayout;
  m_primeira = button(this, bar, QStringLiteral("btnPrimeira"), QStringLiteral("Primeira"), QStringLiteral("Primeira página"),
                      QKeySequence(Qt::CTRL | Qt::Key_Home));
  m_anterior = button(this, bar, QStringLiteral("btnAnterior"), QStringLiteral("Anterior"), QStringLiteral("Página anterior"),
                      QKeySequence(Qt::Key_PageUp));
  m_pagina = new QLabel(this);
  m_pagina->setObjectName(QStringLiteral("lblPagina"));
  bar->addWidget(m_pagina);
  m_proxima = button(this, bar, QStringLiteral("btnProxima"), QStringLiteral("Próxima"), QStringLiteral("Próxima página"),
                     QKeySequence(Qt::Key_PageDown));
  m_ultima = button(this, bar, QStringLiteral("btnUltima"), QStringLiteral("Última"), QStringLiteral("Última página"),
                    QKeySequence(Qt::CTRL | Qt::Key_End));
  bar->addSpacing(16);
  bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
  m_zoom = new QComboBox(this);
  m_zoom->setObjectName(QStringLiteral("cmbZoom"));
  // The percentage is stored as the item's data, which showPage() reads; the caption is only for
  // the eye.
  for (const int percent : {50, 75, 100, 125, 150, 200}) m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
  // Chosen before the signal is connected further down: showPage() would otherwise run while the
  // image label does not exist yet.
  m_zoom->setCurrentIndex(m_zoom->findData(100));
  bar->addWidget(m_zoom);
  bar->addStretch();
  QPushButton* imprimir = button(this, bar, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir o relatório"), QKeySequence(Qt::CTRL | Qt::Key_P));
  QPushButton* salvarRelatorio = button(this, bar, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"),
                               QStringLiteral("Salvar o relatório para abrir e imprimir depois"),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
  QPushButton* abrir = button(this, bar, QStringLiteral("btnAbrir"), QStringLiteral("Abrir"),
                              QStringLiteral("Abrir um relatório salvo"), QKeySequence(Qt::CTRL | Qt::Key_O));
  QPushButton* pdf = button(this, bar, QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF"),
                            QStringLiteral("Salvar como PDF"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QPushButton* texto = button(this, bar, QStringLiteral("btnSalvarTexto"), QStringLiteral("Salvar texto"),
                              QStringLiteral("Salvar como texto"), QKeySequence(Qt::CTRL | Qt::Key_T));
  QPushButton* email = button(this, bar, QStringLiteral("btnEmail"), QStringLiteral("E-mail"),
                              QStringLiteral("Enviar o relatório em PDF por e-mail"), QKeySequence(Qt::CTRL | Qt::Key_E));
  QPushButton* fechar = button(this, bar, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                               QStringLiteral("Fechar a visualização"), QKeySequence(Qt::Key_Escape));

  auto* procura = new QHBoxLayout;
  QPushButton* localizar = button(this, procura, QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"),
                                  QStringLiteral("Localizar um texto em todas as páginas"),
                                  QKeySequence(Qt::CTRL | Qt::Key_F));
  m_localizar = new QLineEdit(this);
  m_localizar->setObjectName(QStringLiteral("edtLocalizar"));
  m_localizar->setPlaceholderText(QStringLiteral("Texto a localizar (sem diferença de acentos e maiúsculas)"));
  m_localizar->setToolTip(QStringLiteral("Enter vai à próxima ocorrência"));
  m_localizar->setClearButtonEnabled(true);
  m_localizar->setMaximumWidth(360);
  procura->addWidget(m_localizar);
  QPushButton* anteriorAchado = button(this, procura, QStringLiteral("btnLocalizarAnterior"), QStringLiteral("Anterior"),
                                       QStringLiteral("Ocorrência anterior"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
  QPushButton* proximoAchado = button(this, procura, QStringLiteral("btnLocalizarProxima"), QStringLiteral("Próxima"),
                                      QStringLiteral("Próxima ocorrência"), QKeySequence(Qt::Key_F3));
  m_achados = new QLabel(this);
  m_achados->setObjectName(QStringLiteral("lblLocalizar"));
  procura->addWidget(m_achados);
  procura->addStretch();

  m_imagem = new QLabel(this);
  m_imagem->setObjectName(QStringLiteral("lblImagem"));
  m_rolagem = new QScrollArea(this);
  m_rolagem->setBackgroundRole(QPalette::Dark);
  m_rolagem->setAlignment(Qt::AlignHCenter);
  m_rolagem->setWidget(m_imagem);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(procura);
  layout->addWidget(m_rolagem);

  connect(m_primeira, &QPushButton::clicked, this, [this] { showPage(0); });
  // The index may go one step outside the report here; showPage() brings it back into range.
  connect(m_anterior, &QPushButton::clicked, this, [this] { showPage(m_index - 1); });
  connect(m_proxima, &QPushButton::clicked, this, [this] { showPage(m_index + 1); });
  connect(m_ultima, &QPushButton::clicked, this, [this] { showPage(int(m_report.pages().size()) - 1); });
  // Same page, drawn again at the new resolution.
  connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { showPage(m_index); });
  connect(localizar, &QPushButton::clicked, this, [this] {
    m_localizar->setFocus(Qt::ShortcutFocusReason);
    m_localizar->selectAll();
  });
  // The search runs again at each change of the text, so the hits always belong to what the field
  // holds.
  connect(m_localizar, &QLineEdit::textChanged, this, &PreviewDialog::findAll);
  connect(m_localizar, &QLineEdit::returnPressed, this, [this] { nextHit(1); });
  connect(proximoAchado, &QPushButton::clicked, this, [this] { nextHit(1); });
  connect(anteriorAchado, &QPushButton::clicked, this, [this] { nextHit(-1); });
  connect(imprimir, &QPushButton::clicked, this, &PreviewDialog::imprimir);
  connect(salvarRelatorio, &QPushButton::clicked, this, [this] {
    salvar(QStringLiteral("Salvar relatório"), QString::fromLatin1(reportFileSuffix),
           QStringLiteral("Relatório do RETAGUARDA (*%1)").arg(QLatin1String(reportFileSuffix)), saveReport);
  });
  connect(abrir, &QPushButton::clicked, this, &PreviewDialog::abrir);
  // savePdf has two overloads; the type of the last parameter of salvar() selects the one that
  // takes a path.
  connect(pdf, &QPushButton::clicked, this,
          [this] { salvar(QStringLiteral("Salvar PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"), savePdf); });
  connect(texto, &QPushButton::clicked, this, [this] {
    salvar(QStringLiteral("Salvar texto"), QStringLiteral(".txt"), QStringLiteral("Texto (*.txt)"), saveText);
  });
  connect(email, &QPushButton::clicked, this, &PreviewDialog::enviarPorEmail);
  connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
  showPage(0);
}

// Brings `index` into range, then draws that page at the chosen zoom. With 5 pages, index 7 shows
// the last one, index 4, and -1 shows the first.
void PreviewDialog::showPage(int index)
{
  const int count = int(m_report.pages().size());
  // The inner max keeps the upper bound from being -1 for a report without pages, since std::clamp
  // needs its bounds in order.
  m_index = std::clamp(index, 0, std::max(count - 1, 0));
  m_pagina->setText(QStringLiteral("Página %1 de %2").arg(count == 0 ? 0 : m_index + 1).arg(count));
  m_primeira->setEnabled(m_index > 0);
  m_anterior->setEnabled(m_index > 0);
  m_proxima->setEnabled(m_index < count - 1);
  m_ultima->setEnabled(m_index < count - 1);
  // Without pages there is nothing to draw; the label reads 0 of 0 and the four buttons are
  // already disabled.
  if (count == 0) return;
  // Zoom is a change of resolution, so the letters are drawn afresh and not stretched. It
  // multiplies before dividing to keep the integer precision: 96 dpi at 150% gives 144.
  const int dpi = logicalDpiX() * m_zoom->currentData().toInt() / 100;
  // The hit stays chosen while the user leafs through other pages, but it is marked only on its
  // own page.
  const bool marked = m_hit >= 0 && m_hits.at(m_hit).page == m_index;
  const Mark mark = marked ? m_hits.at(m_hit).mark : Mark{};
  m_imagem->setPixmap(QPixmap::fromImage(pageImage(m_report, m_index, dpi, mark)));
  // The scroll area follows the label's size, so this must come before the scrolling below, or it
  // would work with the size of the previous picture.
  m_imagem->adjustSize();
  if (marked) {
    const QRectF r = markInImage(m_report, m_index, dpi, mark);
    // The horizontal margin is half the mark plus 50 pixels around its centre, so the whole mark
    // comes into view with some paper beside it, as far as the window is wide enough.
    m_rolagem->ensureVisible(int(r.center().x()), int(r.center().y()), int(r.width() / 2) + 50, 100);
  }
}

// Looks for the typed text in each text of each page and shows the first hit from the current page
// on. A match lies within a single text; words placed as separate texts are not joined.
void PreviewDialog::findAll()
{
  // Both are reset before anything is shown, because showPage() uses m_hit as an index into
  // m_hits.
  m_hits.clear();
  m_hit = -1;
  // Composing first turns a letter typed with a separate accent into one character, so that
  // folding leaves just the letter and no stray accent behind it.
  const QString needle = folded(m_localizar->text().normalized(QString::NormalizationForm_C));
  // A search of blanks alone finds nothing, but blanks around or between words remain part of what
  // is looked for.
  if (!needle.trimmed().isEmpty()) {
    for (int page = 0; page < m_report.pages().size(); ++page) {
      const Page& texts = m_report.pages().at(page);
      const QList<double> starts = m_report.placedStarts(page);
      // Collected page by page because the sort compares places within one page; the pages
      // themselves are already visited in order.
      QList<Hit> onPage;
      for (qsizetype t = 0; t < texts.size(); ++t) {
        const QString hay = folded(texts.at(t).text);
        // Going on from the next character also finds overlapping places: "ANA" is found in
        // "BANANA" at 1 and at 3.
        for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + 1))
          onPage.append(Hit{page, Mark{t, at, needle.size()}});
      }
      // in reading order: down the page, then along the line
      std::stable_sort(onPage.begin(), onPage.end(), [&](const Hit& a, const Hit& b) {
        const Text& ta = texts.at(a.mark.text);
        const Text& tb = texts.at(b.mark.text);
        // The texts of a page need not be stored from top to bottom, so the line decides first.
        if (ta.line != tb.line) return ta.line < tb.line;
        return starts.at(a.mark.text) + double(a.mark.from) / ta.pitch <
               starts.at(b.mark.text) + double(b.mark.from) / tb.pitch;
      });
      m_hits += onPage;
    }
  }
  if (needle.trimmed().isEmpty()) {
    m_achados->clear();
    // Drawn again to take away the mark of the previous search.
    showPage(m_index);
    return;
  }
  if (m_hits.isEmpty()) {
    m_achados->setText(QStringLiteral("Nada encontrado"));
    showPage(m_index);
    return;
  }
  // the first from the page shown on
  const auto from = std::find_if(m_hits.cbegin(), m_hits.cend(), [this](const Hit& h) { return h.page >= m_index; });
  // When the hits are all on earlier pages, it goes round to the first of the report: with index 4
  // shown and hits on 1 and 3, hit 0 is taken.
  showHit(from == m_hits.cend() ? 0 : int(from - m_hits.cbegin()));
}

// `hit` must be a valid index into m_hits. It is stored before the page is drawn, since showPage()
// reads it to place the mark.
void PreviewDialog::showHit(int hit)
{
  m_hit = hit;
  m_achados->setText(QStringLiteral("%1 de %2").arg(hit + 1).arg(m_hits.size()));
  showPage(m_hits.at(hit).page);
}

void PreviewDialog::nextHit(int step)
{
  if (m_hits.isEmpty()) return;
  const int n = int(m_hits.size());
  // Adding n keeps the remainder from being negative when stepping back from the first hit: with 3
  // hits, 0 - 1 + 3 gives 2, the last, and 2 + 1 + 3 gives 0.
  showHit(m_hit < 0 ? 0 : (m_hit + step + n) % n);
}

// Prints by one of three ways: as text on the text printer, on a graphic printer picked by name,
// or through the system's print dialog. Without a text printer configured, only the last is
// offered. The graphic ways meet again in printPages().
void PreviewDialog::imprimir()
{
  const int count = int(m_report.pages().size());
  const QString texto = textPrinter();
  QString escolhida; // empty: the system's print dialog
  int from = 1;
  int to = count;
  if (!texto.isEmpty()) {
    // the text printer beside the graphic ones, with the pages to print
    QDialog escolha(this);
    escolha.setObjectName(QStringLiteral("frmImprimir"));
    escolha.setWindowTitle(QStringLiteral("Imprimir"));
    auto* impressora = new QComboBox(&escolha);
    impressora->setObjectName(QStringLiteral("cmbImpressora"));
    // The order of the entries carries meaning below: the text printer is first, the named graphic
    // printers follow, and the entry that leads to the system's dialog is last.
    impressora->addItem(QStringLiteral("%1 (matricial, texto)").arg(texto), texto);
    for (const QString& nome : QPrinterInfo::availablePrinterNames()) impressora->addItem(nome, QString());
    impressora->addItem(QStringLiteral("Outra impressora gráfica..."), QString());
    auto* de = new QSpinBox(&escolha);
    de->setObjectName(QStringLiteral("edtDePagina"));
    de->setRange(1, count);
    auto* ate = new QSpinBox(&escolha);
    ate->setObjectName(QStringLiteral("edtAtePagina"));
    ate->setRange(1, count);
    ate->setValue(count);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &escolha);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Imprimir"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, &escolha, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &escolha, &QDialog::reject);
    auto* form = new QFormLayout(&escolha);
    form->addRow(QStringLiteral("Impressora:"), impressora);
    form->addRow(QStringLiteral("Da página:"), de);
    form->addRow(QStringLiteral("Até a página:"), ate);
    form->addRow(botoes);
    if (escolha.exec() != QDialog::Accepted) return;
    // The two ends may be typed in either order: from 5 to 2 prints pages 2 to 5.
    from = std::min(de->value(), ate->value());
    to = std::max(de->value(), ate->value());
    if (impressora->currentIndex() == 0) {
      QString erro;
      // The text printer gets the report as a stream from escP(), so this way ends here, before
      // any QPrinter is made.
      if (!sendToTextPrinter(texto, escP(m_report, from, to), &erro)) ui::Prompt::warning(erro);
      else ui::avisaBreve(m_imagem, QStringLiteral("Enviado à impressora %1").arg(texto));
      return;
    }
    // The last entry leaves the name empty, which opens the system's dialog. With two graphic
    // printers there are 4 entries: 1 and 2 give a name, 3 does not.
    if (impressora->currentIndex() < impressora->count() - 1) escolhida = impressora->currentText();
  }
  QPrinter printer(QPrinter::HighResolution);
  // The same paper and margins as the preview, so the page is fitted into the same area.
  printer.setPageLayout(pageLayout(m_report));
  printer.setDocName(m_report.settings().title);
  if (escolhida.isEmpty()) {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, count);
    if (dialog.exec() != QDialog::Accepted) return;
    // The pages now come from this dialog, in place of those set above; unless a page range was
    // chosen, the whole report is printed.
    const bool range = printer.printRange() == QPrinter::PageRange;
    from = range ? printer.fromPage() : 1;
    to = range ? printer.toPage() : count;
  } else {
    // The pages were already chosen in the window above, so no second dialog is opened.
    printer.setPrinterName(escolhida);
  }
  if (!printPages(printer, m_report, from, to))
    ui::Prompt::warning(QStringLiteral("Não foi possível imprimir o relatório."));
}

// Shared by the three kinds of saving: `write` does the writing and tells by its result whether to
// show the brief notice or the warning.
void PreviewDialog::salvar(const QString& caption, const QString& suffix, const QString& filter,
                           bool (*write)(const Report&, const QString&))
{
  const Settings& s = m_report.settings();
  // The report's own file name is preferred; its title stands in when there is none.
  const QString name = ui::nomeDeArquivo({s.fileName.isEmpty() ? s.title : s.fileName});
  const QString path = ui::ondeSalvar(this, caption, name, suffix, filter);
  // No path, nothing written and no message.
  if (path.isEmpty()) return;
  if (write(m_report, path))
    ui::avisaBreve(m_imagem, QStringLiteral("Salvo em %1").arg(path));
  else
    ui::Prompt::warning(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

void PreviewDialog::abrir()
{
  const QString path = ui::ondeAbrir(
      this, QStringLiteral("Abrir relatório"),
      QStringLiteral("Relatório do RETAGUARDA (*%1);;Todos os arquivos (*)").arg(QLatin1String(reportFileSuffix)));
  if (path.isEmpty()) return;
  QString erro;
  std::optional<Report> lido = loadReport(path, &erro);
  // A file that cannot be read leaves the present report, page and hits as they were.
  if (!lido) {
    ui::Prompt::warning(erro);
    return;
  }
  m_report = std::move(*lido);
  setWindowTitle(m_report.settings().title);
  // Set before findAll(), which searches from m_index on; the old page number means nothing in the
  // new report.
  m_index = 0;
  // The old hits point into texts that are gone, so the search is repeated on the new report
  // before its pages are used.
  findAll();
  // findAll() may have gone to a later page with a hit; an opened report starts at its first page.
  showPage(0);
}

void PreviewDialog::enviarPorEmail()
{
  const Settings& s = m_report.settings();
  // The suffix is added here because sendByEmail() uses the name as it stands for the file it
  // attaches.
  sendByEmail(m_report, ui::nomeDeArquivo({s.fileName.isEmpty() ? s.title : s.fileName}) + QStringLiteral(".pdf"));
}

}
