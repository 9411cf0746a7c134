/*
 * Saves a report as a header line with the format version followed by one JSON object, and reads
 * it back. Loading checks the header, the size, the settings, the pages and the pictures in that
 * order, because texts are checked against the settings, and pictures against the settings and the
 * page count. The readers of single items return nothing for a missing or out-of-range value, and
 * loadReport() then gives up on the whole file instead of returning part of a report. A new field
 * needs a change in both saveReport() and the matching reader.
 */
#include "platform/report/ReportFile.h"

#include "platform/report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace report {
namespace {

const QByteArray magic = QByteArrayLiteral("RETAGUARDA-RELATORIO ");
// bigger than any month of reports; a file past it is not read into memory
constexpr qint64 largest = 256ll * 1024 * 1024;

// These words are stored in files and alignOf() must know each of them, so renaming one makes
// saved reports unreadable.
const char* alignName(Align a)
{
  switch (a) {
  case Align::Left:
    return "left";
  case Align::Right:
    return "right";
  case Align::Centre:
    return "centre";
  }
  return "left";
}

std::optional<Align> alignOf(const QString& name)
{
  if (name == u"left") return Align::Left;
  if (name == u"right") return Align::Right;
  if (name == u"centre") return Align::Centre;
  return std::nullopt;
}

// A whole number in [low, high], or nothing.
std::optional<int> whole(const QJsonValue& v, int low, int high)
{
  // A missing key reads as undefined, which is not a number, and is refused here.
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  // 12.5 is cut to 12 and no longer matches; 12.0 passes.
  if (d != double(qint64(d)) || d < low || d > high) return std::nullopt;
  return int(d);
}

std::optional<Settings> settingsOf(const QJsonObject& o)
{
  // The progress flag is not in the file and keeps its default, false.
  Settings s;
  const auto columns = whole(o.value(u"columns"), 1, 1000);
  // The lower bound keeps 0 out: positions are divided by the pitch, and escP() divides by
  // linesPerInch too.
  const auto pitch = whole(o.value(u"pitch"), 1, 100);
  const auto lines = whole(o.value(u"linesPerPage"), 1, 1000);
  const auto perInch = whole(o.value(u"linesPerInch"), 1, 100);
  const QJsonValue margin = o.value(u"marginMm");
  if (!o.value(u"title").isString() || !o.value(u"fileName").isString() || !columns || !pitch || !lines ||
      !perInch || !margin.isDouble() || margin.toDouble() < 0 || margin.toDouble() > 50)
    return std::nullopt;
  s.title = o.value(u"title").toString();
  s.fileName = o.value(u"fileName").toString();
  s.columns = *columns;
  s.pitch = *pitch;
  s.linesPerPage = *lines;
  s.linesPerInch = *perInch;
  s.marginMm = margin.toDouble();
  return s;
}

std::optional<Text> textOf(const QJsonValue& v, const Settings& s)
{
  const QJsonObject o = v.toObject();
  // Keeps line - 1 a valid index into the per-line lists of placedStarts() and pageTexts().
  const auto line = whole(o.value(u"line"), 1, s.linesPerPage);
  // An anchor may lie off the grid; startColumn() brings a start left of column 1 back to it.
  const auto column = whole(o.value(u"column"), -1000, 2000);
  const auto align = alignOf(o.value(u"align").toString());
  const auto pitch = whole(o.value(u"pitch"), 1, 100);
  // toObject() gives an empty object for any other kind of value, so the fields can be read before
  // this test.
  if (!v.isObject() || !line || !column || !align || !pitch || !o.value(u"text").isString() ||
      !o.value(u"bold").isBool())
    return std::nullopt;
  return Text{.line = *line, .column = *column, .align = *align, .text = o.value(u"text").toString(),
              .bold = o.value(u"bold").toBool(), .pitch = *pitch};
}

QString damaged(const QString& path)
{
  return QStringLiteral("O arquivo %1 está danificado: não foi possível abrir o relatório.").arg(path);
}

} // namespace

namespace {

// A picture of a file: a page of the report, a box inside the page, a PNG that reads.
std::optional<Picture> pictureOf(const QJsonValue& v, const Settings& s, int pages)
{
  const QJsonObject o = v.toObject();
  // Hides the function of the same name above; this one takes a key and looks it up in `o`.
  const auto whole = [&o](const char* key, int least, int most) -> std::optional<int> {
    const QJsonValue x = o.value(QLatin1String(key));
    if (!x.isDouble() || x.toDouble() != std::floor(x.toDouble()) || x.toDouble() < least || x.toDouble() > most)
      return std::nullopt;
    return int(x.toDouble());
  };
  const auto page = whole("page", 1, pages);
  const auto line = whole("line", 1, s.linesPerPage);
  const auto column = whole("column", 1, s.columns);
  if (!page || !line || !column) return std::nullopt;
  const auto lines = whole("lines", 1, s.linesPerPage - *line + 1);
  const auto columns = whole("columns", 1, s.columns - *column + 1);
  const QJsonValue png = o.value(u"png");
  if (!lines || !columns || !png.isString()) return std::nullopt;
  QImage image;
  if (!image.loadFromData(QByteArray::fromBase64(png.toString().toLatin1()), "PNG")) return std::nullopt;
  // Pages count from 1 in the file and from 0 in memory; saveReport() adds the 1.
  return Picture{*page - 1, *line, *column, *lines, *columns, image};
}

} // namespace

bool saveReport(const Report& report, const QString& path)
{
  const Settings& s = report.settings();
  QJsonArray pages;
  for (const Page& page : report.pages()) {
    QJsonArray texts;
    for (const Text& t : page)
      texts.append(QJsonObject{{"line", t.line}, {"column", t.column}, {"align", alignName(t.align)},
                               {"text", t.text}, {"bold", t.bold}, {"pitch", t.pitch}});
    pages.append(texts);
  }
  QJsonArray pictures;
  for (const Picture& p : report.pictures()) {
    // JSON has no binary values, so the image is encoded in memory and stored as base64 text.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    p.image.save(&buffer, "PNG");
    pictures.append(QJsonObject{{"page", p.page + 1}, {"line", p.line}, {"column", p.column}, {"lines", p.lines},
                                {"columns", p.columns}, {"png", QString::fromLatin1(png.toBase64())}});
  }
  const QJsonObject body{{"title", s.title},
                         {"fileName", s.fileName},
                         {"columns", s.columns},
                         {"pitch", s.pitch},
                         {"linesPerPage", s.linesPerPage},
                         {"linesPerInch", s.linesPerInch},
                         {"marginMm", s.marginMm},
                         {"pages", pages},
                         {"pictures", pictures}};
  // written aside and put in place whole: a failed save leaves an older file as it was
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The version stands outside the JSON, so loadReport() can judge it before parsing anything.
  file.write(magic + QByteArray::number(reportFileVersion) + '\n');
  file.write(QJsonDocument(body).toJson(QJsonDocument::Compact));
  file.write("\n");
  // QSaveFile remembers a failed write and then refuses to commit, so the writes above need no
  // checks of their own.
  return file.commit();
}

// `error` is set on each failure without a null check, so it must point to a string; on success it
// is left alone.
std::optional<Report> loadReport(const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(path, file.errorString());
    return std::nullopt;
  }
  // The limit keeps a file without line breaks from being read whole here. After a valid header
  // the position is at the start of the JSON, which readAll() below relies on.
  const QByteArray first = file.readLine(64);
  bool number = false;
  const int version = first.startsWith(magic) ? first.mid(magic.size()).trimmed().toInt(&number) : 0;
  if (!number || version < 1) {
    *error = QStringLiteral("O arquivo %1 não é um relatório salvo pelo RETAGUARDA.").arg(path);
    return std::nullopt;
  }
  // Tested before parsing, since a newer layout could fail the checks below and be reported as
  // damage.
  if (version > reportFileVersion) {
    *error = QStringLiteral("O arquivo %1 foi salvo por uma versão mais nova do RETAGUARDA (formato %2) e não pode "
                            "ser aberto nesta versão. Atualize o programa para abri-lo.")
                 .arg(path)
                 .arg(version);
    return std::nullopt;
  }
  if (file.size() > largest) {
    *error = damaged(path);
    return std::nullopt;
  }
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
  // A failed parse leaves an empty object, which gives no settings, so nothing breaks before the
  // parse error is tested below.
  const std::optional<Settings> settings = settingsOf(doc.object());
  const QJsonValue pagesValue = doc.object().value(u"pages");
  // At least one page is required, but a page without texts is accepted.
  if (parse.error != QJsonParseError::NoError || !settings || !pagesValue.isArray() || pagesValue.toArray().isEmpty()) {
    *error = damaged(path);
    return std::nullopt;
  }
  QList<Page> pages;
  for (const QJsonValue& p : pagesValue.toArray()) {
    if (!p.isArray()) {
      *error = damaged(path);
      return std::nullopt;
    }
    Page page;
    for (const QJsonValue& v : p.toArray()) {
      const std::optional<Text> t = textOf(v, *settings);
      if (!t) {
        *error = damaged(path);
        return std::nullopt;
      }
      page.append(*t);
    }
    pages.append(page);
  }
  QList<Picture> pictures;
  // Without this key, as in version 1, the array is empty and the loop does nothing.
  for (const QJsonValue& v : doc.object().value(u"pictures").toArray()) {
    const std::optional<Picture> p = pictureOf(v, *settings, int(pages.size()));
    if (!p) {
      *error = damaged(path);
      return std::nullopt;
    }
    pictures.append(*p);
  }
  return Report::fromPages(*settings, pages, pictures);
}

}
