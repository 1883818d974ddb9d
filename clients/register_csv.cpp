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

QByteArray RegisterCsvHeader() {
  // The byte order mark tells a spreadsheet the file is UTF-8 (the accents
  // of the names); the batch skips it.
  return "\xEF\xBB\xBFmeno;datum narodenia;posledne obdobie;naposledy\r\n";
}

QByteArray RegisterCsvRow(const Client& c) {
  return CsvField(c.name) + ';' + CsvField(c.birthDay + u'.' + c.birthMonth + u'.' + c.birthYear) +
         ';' + CsvField(c.periodMonth + u'.' + c.periodYear) + ';' +
         CsvField(c.charted.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))) + "\r\n";
}

QByteArray RegisterCsv(const std::vector<Client>& clients) {
  QByteArray csv = RegisterCsvHeader();
  for (const Client& c : clients) csv += RegisterCsvRow(c);
  return csv;
}

ClientRegister::StepResult<Done> ClientRegister::ExportOnce(const QString& path,
                                                            const ClientQuery& order,
                                                            RegisterProgress* progress) const {
  const QString shown = QDir::toNativeSeparators(path);
  const auto cannotWrite = [&](const QSaveFile& file) {
    return StepResult<Done>::Fail(
        {Translated(kCannotExportMessage).arg(shown, file.errorString()), std::nullopt});
  };
  // Written whole or not at all: an interrupted or stopped export leaves any
  // earlier file as it was.
  QSaveFile file(path);
  // Who was charted, born when, is kept from other users as in the register.
  // A file replaced keeps the mode its owner gave it (QSaveFile copies it).
  const bool replacing = QFileInfo::exists(path);
  if (!file.open(QIODevice::WriteOnly) ||
      (!replacing && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)))
    return cannotWrite(file);
  if (progress) {
    auto counted = PageOnce({}, 0, 1, Count::kYes);
    if (!counted) return StepResult<Done>::Fail(std::move(counted).Error());
    progress->total = counted.Value().total;
  }
  const QByteArray header = RegisterCsvHeader();
  bool written = file.write(header) == header.size();
  bool stopped = false;
  qint64 rows = 0;
  auto read = EachOnce(order, [&](const Client& client) {
    const QByteArray row = RegisterCsvRow(client);
    written = file.write(row) == row.size();
    if (progress && ++rows % 256 == 0) {
      progress->done = rows;
      stopped = progress->cancelled;
    }
    return written && !stopped;
  });
  if (!read || !written || stopped) file.cancelWriting();
  if (!read) return read;
  if (stopped)
    return StepResult<Done>::Fail({Translated(kExportStoppedMessage).arg(shown), std::nullopt});
  if (!written || !file.commit()) return cannotWrite(file);
  if (progress) progress->done = rows;
  return Done{};
}

}  // namespace numchart
