// The register's people as the CSV list numchart-render --batch reads, and
// the export that writes it.

#include "clients/client_register.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "clients/messages.h"
#include "clients/register_internal.h"
#include "translations/translated.h"

namespace numchart {

namespace {

// Whether a spreadsheet would take a cell starting with c as a formula.
bool StartsFormula(QChar c) {
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Quoted when it holds a separator (the batch also reads commas, and a
// spreadsheet may split on them), a quote or a line break. A cell a
// spreadsheet would run as a formula (=HYPERLINK(...), +1+1) starts with an
// apostrophe, which spreadsheets show as text and numchart-render --batch
// takes off again; so does one that already starts with an apostrophe before
// such a character, so that it comes back as it was.
QByteArray CsvField(const QString& text) {
  const bool formula =
      !text.isEmpty() && (StartsFormula(text.front()) ||
                          (text.front() == u'\'' && text.size() > 1 && StartsFormula(text[1])));
  QByteArray field = (formula ? QStringLiteral("'") + text : text).toUtf8();
  if (field.contains(';') || field.contains(',') || field.contains('"') || field.contains('\n') ||
      field.contains('\r')) {
    field.replace("\"", "\"\"");
    field = '"' + field + '"';
  }
  return field;
}

}  // namespace

QByteArray RegisterCsv(const std::vector<Client>& clients) {
  // The byte order mark tells a spreadsheet the file is UTF-8 (the accents
  // of the names); the batch skips it.
  QByteArray csv = "\xEF\xBB\xBFmeno;datum narodenia;posledne obdobie;naposledy\r\n";
  for (const Client& c : clients) {
    csv += CsvField(c.name) + ';' +
           CsvField(c.birthDay + u'.' + c.birthMonth + u'.' + c.birthYear) + ';' +
           CsvField(c.periodMonth + u'.' + c.periodYear) + ';' +
           CsvField(c.charted.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))) + "\r\n";
  }
  return csv;
}

RegisterResult<Done> ClientRegister::ExportCsv(const QString& path,
                                               const ClientQuery& order) const {
  ClientQuery everyone = order;
  everyone.search.clear();
  auto all = Page(everyone, 0, 0);
  if (!all) return RegisterResult<Done>::Fail(all.Error());
  return WriteRegisterCsv(path, all.Value().clients);
}

RegisterResult<Done> WriteRegisterCsv(const QString& path, const std::vector<Client>& clients) {
  const QString shown = QDir::toNativeSeparators(path);
  // Written whole or not at all: an interrupted export leaves any earlier
  // file as it was.
  QSaveFile file(path);
  // Who was charted, born when, is kept from other users as in the register.
  // A file replaced keeps the mode its owner gave it (QSaveFile copies it).
  const bool replacing = QFileInfo::exists(path);
  if (!file.open(QIODevice::WriteOnly) ||
      (!replacing && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)))
    return RegisterResult<Done>::Fail(
        Translated(kCannotExportMessage).arg(shown, file.errorString()));
  const QByteArray csv = RegisterCsv(clients);
  if (file.write(csv) != csv.size() || !file.commit())
    return RegisterResult<Done>::Fail(
        Translated(kCannotExportMessage).arg(shown, file.errorString()));
  return Done{};
}

}  // namespace numchart
