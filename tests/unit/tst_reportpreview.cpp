#include "Entrada.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/Arquivos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using report::Report;

class TestReportPreview : public QObject {
  Q_OBJECT

  QTemporaryDir m_casa;

private slots:
  void initTestCase()
  {
    // the user's documents folder, where saved reports are proposed
    qputenv("HOME", m_casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_casa.path() + "/.config").toUtf8());
    QDir(m_casa.path()).mkpath("Documents");
  }

  void init()
  {
    Report r({.title = "Cobranças", .fileName = "Cobranças - ROTA 11/2026 - ANA - 2026-12-14", .columns = 96, .pitch = 12},
             [](Report& r, int page) {
      r.printCentred(1, 48, "COBRANÇAS", {.bold = true, .pitch = 12});
      r.printRight(1, 96, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20});
    });
    r.open();
    r.newPage();
    r.newPage();
    m_dialog = std::make_unique<report::PreviewDialog>(r);
  }

  void cleanup() { m_dialog.reset(); }

  void navigation()
  {
    QCOMPARE(m_dialog->windowTitle(), "Cobranças");
    expectPage("Página 1 de 3", false, true);
    click("btnProxima");
    expectPage("Página 2 de 3", true, true);
    click("btnUltima");
    expectPage("Página 3 de 3", true, false);
    click("btnAnterior");
    expectPage("Página 2 de 3", true, true);
    click("btnPrimeira");
    expectPage("Página 1 de 3", false, true);
  }

  void zoom()
  {
    auto* zoom = m_dialog->findChild<QComboBox*>("cmbZoom");
    auto* image = m_dialog->findChild<QLabel*>("lblImagem");
    QCOMPARE(zoom->currentText(), "100%");
    const QSize normal = image->pixmap().size();
    // A4 at the screen's resolution
    const auto about = [](QSize actual, QSizeF expected) {
      return qAbs(actual.width() - expected.width()) <= 1 && qAbs(actual.height() - expected.height()) <= 1;
    };
    QVERIFY(about(normal, QSizeF(210, 297) / 25.4 * m_dialog->logicalDpiX()));
    zoom->setCurrentIndex(zoom->findText("200%"));
    QVERIFY(about(image->pixmap().size(), normal * 2));
    click("btnProxima");
    QVERIFY(about(image->pixmap().size(), normal * 2));
  }

  // Saving proposes the report's name, made fit for a file, in the documents folder, and says
  // where it went without a box to click.
  void savingProposesANameAndConfirms_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pdf") << "btnSalvarPdf" << ".pdf";
    QTest::newRow("text") << "btnSalvarTexto" << ".txt";
  }
  void savingProposesANameAndConfirms()
  {
    QFETCH(QString, button);
    QFETCH(QString, suffix);
    m_dialog->show();
    QString proposed;
    entrada::aceitaAoSalvar(&proposed);
    click(button.toLatin1().constData());
    const QString expected = QDir(m_casa.path()).filePath("Documents/Cobranças - ROTA 11-2026 - ANA - 2026-12-14" + suffix);
    QCOMPARE(proposed, expected);
    QVERIFY(QFile(expected).size() > 0);
    QCOMPARE(ui::avisoBreve(m_dialog.get()), "Salvo em " + expected);
  }

private:
  void click(const char* name)
  {
    auto* button = m_dialog->findChild<QPushButton*>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void expectPage(const QString& caption, bool back, bool forward)
  {
    QCOMPARE(m_dialog->findChild<QLabel*>("lblPagina")->text(), caption);
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnPrimeira")->isEnabled(), back);
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnAnterior")->isEnabled(), back);
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnProxima")->isEnabled(), forward);
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnUltima")->isEnabled(), forward);
  }

  std::unique_ptr<report::PreviewDialog> m_dialog;
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
