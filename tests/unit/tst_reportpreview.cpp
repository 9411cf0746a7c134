#include "Entrada.h"
#include "TestDb.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/Arquivos.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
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
    // each case saves into an empty documents folder: no question about replacing a file
    QDir documents(QDir(m_casa.path()).filePath("Documents"));
    QVERIFY(documents.removeRecursively() && documents.mkpath("."));
    report::setTextPrinter({});
    m_dialog = std::make_unique<report::PreviewDialog>(threePages());
  }

  static Report threePages()
  {
    Report r({.title = "Cobranças", .fileName = "Cobranças - ROTA 11/2026 - ANA - 2026-12-14", .columns = 96, .pitch = 12},
             [](Report& r, int page) {
      r.printCentred(1, 48, "COBRANÇAS", {.bold = true, .pitch = 12});
      r.printRight(1, 96, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20});
    });
    r.open();
    r.printLeft(5, 1, "FICHA...: 7", {.bold = true, .pitch = 17});
    r.printLeft(6, 1, "ENDEREÇO: RUA DA CONCEIÇÃO, 10", {.pitch = 17});
    r.newPage();
    r.printLeft(5, 1, "CLIENTE.: JOSÉ D'ÁVILA", {.bold = true, .pitch = 17});
    r.newPage();
    r.printLeft(40, 30, "COMPL...: PRÓXIMO À PRAÇA DA CONCEICAO", {.pitch = 17});
    r.printRight(40, 96, "1.234,50", {.pitch = 17});
    return r; // the preview shows it as it is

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

  // Typed in the search box, a text is found on every page, whatever its accents and capitals: the
  // page of the first hit from the one shown is shown with the hit marked; Enter, F3 and the buttons
  // go from hit to hit, round.
  void find()
  {
    QVERIFY(entrada::ativa(m_dialog.get()));
    auto* box = m_dialog->findChild<QLineEdit*>("edtLocalizar");
    // a button's shortcut presses it for a moment, as a click would
    QTest::keyClick(m_dialog.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(box->hasFocus());
    entrada::teclas(box, "conceiçao");
    expectHit("Página 1 de 3", "1 de 2");
    QTest::keyClick(box, Qt::Key_Return);
    expectHit("Página 3 de 3", "2 de 2");
    QTest::keyClick(box, Qt::Key_F3);
    expectHit("Página 1 de 3", "1 de 2");
    click("btnLocalizarAnterior");
    expectHit("Página 3 de 3", "2 de 2");
    // a new search starts from the page shown
    click("btnPrimeira");
    click("btnProxima");
    box->setFocus();
    box->selectAll();
    entrada::teclas(box, "jose d'avila");
    expectHit("Página 2 de 3", "1 de 1");
    box->selectAll();
    entrada::teclas(box, "NADA DISSO");
    QCOMPARE(m_dialog->findChild<QLabel*>("lblLocalizar")->text(), "Nada encontrado");
    QCOMPARE(markedPixels(), 0);
  }

  // Every button says what it does and its shortcut; the shortcuts work from the keyboard.
  void shortcutsAndHints_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("find") << "btnLocalizar" << "Ctrl+F";
    QTest::newRow("print") << "btnImprimir" << "Ctrl+P";
    QTest::newRow("save") << "btnSalvar" << "Ctrl+S";
    QTest::newRow("open") << "btnAbrir" << "Ctrl+O";
    QTest::newRow("e-mail") << "btnEmail" << "Ctrl+E";
    QTest::newRow("close") << "btnFechar" << "Esc";
    QTest::newRow("next page") << "btnProxima" << "PgDown";
  }
  void shortcutsAndHints()
  {
    QFETCH(QString, button);
    QFETCH(QString, shortcut);
    const QString hint = m_dialog->findChild<QPushButton*>(button)->toolTip();
    QVERIFY2(hint.endsWith(" (" + shortcut + ")") && hint.size() > shortcut.size() + 6, qPrintable(hint));
  }
  void shortcutsFromTheKeyboard()
  {
    QVERIFY(entrada::ativa(m_dialog.get()));
    QTest::keyClick(m_dialog.get(), Qt::Key_PageDown);
    QTRY_COMPARE(m_dialog->findChild<QLabel*>("lblPagina")->text(), "Página 2 de 3");
    QString proposed;
    entrada::naJanela<QFileDialog>([&](QFileDialog& d) {
      proposed = d.selectedFiles().value(0);
      QTest::keyClick(&d, Qt::Key_Return);
    });
    QTest::keyClick(m_dialog.get(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(proposed.endsWith(".relatorio"));
    QTRY_VERIFY(QFile::exists(proposed));
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTRY_VERIFY(!m_dialog->isVisible());
  }

  // "Salvar" keeps the report as a file of its own; "Abrir" shows it again, page for page.
  void saveThenOpen()
  {
    QVERIFY(entrada::ativa(m_dialog.get()));
    QString saved;
    entrada::aceitaAoSalvar(&saved);
    click("btnSalvar");
    QCOMPARE(saved, QDir(m_casa.path()).filePath("Documents/Cobranças - ROTA 11-2026 - ANA - 2026-12-14.relatorio"));
    QList<QImage> pages;
    for (int i = 0; i < 3; ++i, click("btnProxima"))
      pages.append(m_dialog->findChild<QLabel*>("lblImagem")->pixmap().toImage());

    Report other({.title = "Despesas", .columns = 96, .pitch = 12});
    other.open();
    other.print(5, 1, "OUTRO");
    m_dialog = std::make_unique<report::PreviewDialog>(other);
    QVERIFY(entrada::ativa(m_dialog.get()));
    entrada::respondeAoAbrir(saved);
    click("btnAbrir");
    QCOMPARE(m_dialog->windowTitle(), "Cobranças");
    expectPage("Página 1 de 3", false, true);
    for (int i = 0; i < 3; ++i, click("btnProxima"))
      QVERIFY2(m_dialog->findChild<QLabel*>("lblImagem")->pixmap().toImage() == pages.at(i), qPrintable(QString::number(i)));
    // what was saved is found again
    entrada::teclas(m_dialog->findChild<QLineEdit*>("edtLocalizar"), "1.234,50");
    expectHit("Página 3 de 3", "1 de 1");
  }

  // A file that is no report, a damaged one and one of a newer version are refused, saying why;
  // the report shown stays.
  void openRefuses_data()
  {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a report") << QByteArray("%PDF-1.4\n...") << "não é um relatório salvo pelo RETAGUARDA";
    QTest::newRow("damaged") << QByteArray("RETAGUARDA-RELATORIO 1\n{\"title\": \"Cobran") << "está danificado";
    QTest::newRow("newer") << QByteArray("RETAGUARDA-RELATORIO 3\n{}") << "versão mais nova do RETAGUARDA";
  }
  void openRefuses()
  {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = QDir(m_casa.path()).filePath("Documents/arquivo.relatorio");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    QVERIFY(entrada::ativa(m_dialog.get()));
    click("btnProxima");
    PromptRecorder prompts;
    entrada::respondeAoAbrir(path);
    click("btnAbrir");
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.lastText().contains(message) && prompts.lastText().contains(path), qPrintable(prompts.lastText()));
    expectPage("Página 2 de 3", true, true);
    QCOMPARE(m_dialog->windowTitle(), "Cobranças");
  }

  // "E-mail" saves the PDF in a temporary folder and opens the mail program on it, the title as
  // subject; with no mail program, or one that fails, a message says where the PDF is.
  void email_data()
  {
    QTest::addColumn<QString>("standIn"); // how the stand-in xdg-email ends; empty: there is none
    QTest::newRow("mail program opens") << "exit 0";
    QTest::newRow("mail program fails") << "exit 3";
    QTest::newRow("no mail program") << "";
  }
  void email()
  {
    QFETCH(QString, standIn);
    QTemporaryDir bin;
    const QString args = bin.filePath("args");
    if (!standIn.isEmpty())
      writeScript(bin.filePath("xdg-email"), "printf '%s\\n' \"$@\" > '" + args + "'\n" + standIn + "\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    PromptRecorder prompts;
    click("btnEmail");
    QVERIFY(QTest::qWaitFor([] { return !qApp->findChild<QProcess*>(); }, 20000));
    qputenv("PATH", path);
    QString pdf;
    if (standIn == "exit 0") {
      QVERIFY(prompts.messages.isEmpty());
      QFile given(args);
      QVERIFY(given.open(QIODevice::ReadOnly));
      const QStringList a = QString::fromUtf8(given.readAll()).split('\n', Qt::SkipEmptyParts);
      QCOMPARE(a.size(), 4);
      QCOMPARE(a.mid(0, 3), (QStringList{"--subject", "Cobranças", "--attach"}));
      pdf = a.at(3);
    } else {
      QCOMPARE(prompts.messages.size(), 1);
      const QStringList lines = prompts.lastText().split('\n');
      const qsizetype at = lines.indexOf("O relatório foi salvo em PDF em:");
      QVERIFY2(at > 0, qPrintable(prompts.lastText()));
      pdf = lines.at(at + 1);
    }
    QCOMPARE(QFileInfo(pdf).fileName(), "Cobranças - ROTA 11-2026 - ANA - 2026-12-14.pdf");
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(QFileInfo(pdf).dir().removeRecursively());
  }

  // With a text printer set, "Imprimir" offers it first, beside the graphic printers, and sends the
  // pages chosen there as they are: to a device file, or to a CUPS queue with lp, raw.
  void printsOnTheTextPrinter_data()
  {
    QTest::addColumn<bool>("queue");
    QTest::newRow("device file") << false;
    QTest::newRow("CUPS queue") << true;
  }
  void printsOnTheTextPrinter()
  {
    QFETCH(bool, queue);
    QTemporaryDir dir;
    const QByteArray path = qgetenv("PATH");
    if (queue) {
      writeScript(dir.filePath("lp"), "printf '%s\\n' \"$@\" > '" + dir.filePath("args") + "'\n/bin/cat > '" +
                                          dir.filePath("lp0") + "'\n");
      qputenv("PATH", dir.path().toUtf8());
      report::setTextPrinter("EPSON_LX300");
    } else {
      report::setTextPrinter(dir.filePath("lp0"));
    }
    m_dialog = std::make_unique<report::PreviewDialog>(threePages());
    QVERIFY(entrada::ativa(m_dialog.get()));
    QString printers;
    entrada::naJanela<QDialog>([&](QDialog& d) {
      auto* combo = d.findChild<QComboBox*>("cmbImpressora");
      printers = combo ? combo->currentText() : d.objectName();
      auto* from = d.findChild<QSpinBox*>("edtDePagina");
      from->setFocus();
      QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(from, Qt::Key_2);
      QTest::keyClick(from, Qt::Key_Return);
    });
    QTest::keyClick(m_dialog.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(!printers.isEmpty());
    qputenv("PATH", path);
    report::setTextPrinter({});
    QCOMPARE(printers, (queue ? QString("EPSON_LX300") : dir.filePath("lp0")) + " (matricial, texto)");
    QFile sent(dir.filePath("lp0"));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QCOMPARE(sent.readAll(), report::escP(threePages(), 2, 3));
    if (queue) {
      QFile given(dir.filePath("args"));
      QVERIFY(given.open(QIODevice::ReadOnly));
      QCOMPARE(given.readAll(), "-d\nEPSON_LX300\n-o\nraw\n");
    }
  }

private:
  void click(const char* name)
  {
    auto* button = m_dialog->findChild<QPushButton*>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  static void writeScript(const QString& path, const QString& body)
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + body).toUtf8());
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  }

  // Pixels of the colour a found text is marked with, in the page shown.
  int markedPixels()
  {
    const QImage image = m_dialog->findChild<QLabel*>("lblImagem")->pixmap().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == qRgb(255, 200, 0);
    return n;
  }

  void expectHit(const QString& page, const QString& hit)
  {
    QTRY_COMPARE(m_dialog->findChild<QLabel*>("lblPagina")->text(), page);
    QCOMPARE(m_dialog->findChild<QLabel*>("lblLocalizar")->text(), hit);
    QVERIFY(markedPixels() > 100);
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
