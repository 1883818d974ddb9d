// The register's SQLite file: where and how it is made, what stays in its
// bytes, and what happens when it cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "clients/client_register.h"
#include "clients/clients.h"
#include "clients/messages.h"
#include "tests/clients/register_backends.h"
#include "tests/support/render_batch.h"
#include "tests/support/utf8_text.h"

namespace numchart::testing {
namespace {

// An empty file, where a test needs one in the register's way.
bool MakeFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites pages 30 to 39 of a register file of more than 50 pages, as a
// disk failing in its middle would (the header stays intact); the file's
// bytes after, or empty when it is too small or cannot be written.
QByteArray DamageTheMiddle(const QString& path) {
  QByteArray damaged = Bytes(path);
  if (damaged.size() <= 50 * 4096) return {};
  for (qsizetype at = 30 * 4096; at < 40 * 4096; ++at)
    damaged[at] = static_cast<char>(at * 131 % 251);
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) || file.write(damaged) != damaged.size()) return {};
  return damaged;
}

TEST(RegisterFile, IsCreatedOnFirstUseForItsOwnerOnlyInWalMode) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.path() + "/data/numchart/klienti.sqlite";
  auto opened = ClientRegister::OpenFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  ASSERT_TRUE(opened.Value()->Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  EXPECT_EQ(ModeOf(folder.path() + "/data"), 0700u);
  EXPECT_EQ(ModeOf(folder.path() + "/data/numchart"), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(path + "-wal"), 0600u);
  SqliteBackend::RawAt raw(path);
  EXPECT_EQ(raw.connection->Value("PRAGMA journal_mode").toString(), "wal");
}

TEST(RegisterFile, RemovedPersonIsGoneFromTheFileBytes) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  auto opened = ClientRegister::OpenFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  ClientRegister& reg = *opened.Value();
  const Client zuzana = Person("ZUZANA KRÁSNA", "7.7.1977", 1);
  for (const Client& c :
       {Person("JAN NOVÁK", "15.8.1985", 0), zuzana, Person("EVA NOVÁKOVÁ", "5.3.1970", 2)})
    ASSERT_TRUE(reg.Record(c).Ok());
  // As they are on disk, for whoever copies the files or kills the program
  // right after the removal.
  const auto bytes = [&] { return Bytes(path) + Bytes(path + "-wal"); };
  // The name is there to be found: in the row and in its folded copy.
  const QByteArray before = bytes();
  ASSERT_TRUE(before.contains(QString("ZUZANA KRÁSNA").toUtf8()));
  ASSERT_TRUE(before.contains("zuzana krasna"));

  ASSERT_TRUE(reg.Remove(zuzana).Ok());
  const QByteArray after = bytes();
  EXPECT_FALSE(after.contains("ZUZANA"));
  EXPECT_FALSE(after.contains("zuzana"));
  EXPECT_TRUE(after.contains("NOV")) << "the others stay";
}

// A file that is not a register (or a damaged one) is kept under another
// name, byte for byte, and a new register starts in its place; the window
// hears of it once.
TEST(RegisterFile, CorruptFileIsMovedAsideAndANewOneStarted) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  const QByteArray damaged = QByteArray("not a database, a damaged one\n").repeated(200);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  {
    // With recording off it is only reported: moving it aside would write.
    RegisterSettings off;
    off.recording = false;
    Clients reading(off, path);
    auto listed = reading.Page({}, 0, 0);
    ASSERT_FALSE(listed.Ok());
    EXPECT_TRUE(listed.Error().startsWith(Utf8Text(kCannotOpenRegisterMessage).section(u'%', 0, 0)))
        << listed.Error().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"klienti.sqlite"});
    EXPECT_EQ(Bytes(path), damaged);
  }
  Clients clients(RegisterSettings{}, path);
  auto first = clients.Record(Person("JAN NOVÁK", "15.8.1985", 0));
  ASSERT_TRUE(first.Ok()) << first.Error().toStdString();
  const std::optional<QString> told = ShownAfterRecord(first);
  ASSERT_TRUE(told) << "the window is told";
  const QStringList aside =
      QDir(folder.path()).entryList({"klienti.sqlite.poskodeny-*"}, QDir::Files);
  ASSERT_GE(aside.size(), 1) << aside.join(' ').toStdString();
  EXPECT_EQ(Bytes(folder.path() + "/" + aside[0]), damaged);
  EXPECT_EQ(
      *told,
      Utf8Text(kCorruptRegisterMovedMessage).arg(path, folder.path() + "/" + aside[0]).arg(0));
  // The person was recorded in the new register all the same, and nothing
  // more is said.
  EXPECT_EQ(ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1))), std::nullopt);
  auto all = clients.Page({}, 0, 0);
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  EXPECT_EQ(all.Value().clients.size(), 2u);
  EXPECT_EQ(ModeOf(path), 0600u);
}

// Pages in the middle of a register in use are overwritten (its header
// stays intact): the next use finds the damage, nothing more is written to
// that file, and a new register holds everyone who can still be read.
TEST(RegisterFile, DamageFoundInUseIsSetAsideWithEveryoneReadableCarriedOver) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  Clients clients(RegisterSettings{}, path);
  ASSERT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 0))), std::nullopt);
  constexpr int kMore = 3000;
  {
    auto other = ClientRegister::OpenFile(path);
    ASSERT_TRUE(other.Ok()) << other.Error().toStdString();
    std::vector<Client> people;
    for (int i = 0; i < kMore; ++i)
      people.push_back(Person(QStringLiteral("KLIENT %1").arg(i), "1.1.1980", i + 1));
    ASSERT_TRUE(other.Value()->RecordAll(people).Ok());
    SqliteBackend::RawAt raw(path);
    ASSERT_EQ(raw.connection->Exec("PRAGMA wal_checkpoint(TRUNCATE)"), QString());
  }
  const QByteArray damaged = DamageTheMiddle(path);
  ASSERT_FALSE(damaged.isEmpty());

  auto listed = clients.Page({}, 0, 0);
  ASSERT_TRUE(listed.Ok()) << listed.Error().toStdString();
  const QStringList aside =
      QDir(folder.path()).entryList({"klienti.sqlite.poskodeny-*"}, QDir::Files);
  ASSERT_GE(aside.size(), 1) << aside.join(' ').toStdString();
  const QString asidePath = folder.path() + "/" + aside[0];
  EXPECT_EQ(Bytes(asidePath), damaged) << "kept as it was found";
  const std::vector<Client>& saved = listed.Value().clients;
  EXPECT_EQ(listed.Value().notice,
            Utf8Text(kCorruptRegisterMovedMessage).arg(path, asidePath).arg(saved.size()));
  EXPECT_GT(saved.size(), static_cast<std::size_t>(kMore / 2));
  EXPECT_LE(saved.size(), static_cast<std::size_t>(kMore + 1));
  for (const Client& c : saved) {
    EXPECT_TRUE(c.name == "JAN NOVÁK" || c.name.startsWith("KLIENT ")) << c.name.toStdString();
  }
  // Said once; later records go into the new file only.
  ASSERT_EQ(ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", kMore + 1))),
            std::nullopt);
  EXPECT_EQ(Bytes(asidePath), damaged);
  auto again = clients.Page({}, 0, 0);
  ASSERT_TRUE(again.Ok()) << again.Error().toStdString();
  EXPECT_EQ(again.Value().notice, QString());
  EXPECT_EQ(again.Value().clients.size(), saved.size() + 1);
  EXPECT_EQ(again.Value().clients.front().name, "EVA NOVÁKOVÁ");
  EXPECT_EQ(ModeOf(path), 0600u);
}

// A damaged file that gives one person many times over (its table without
// the key that makes a person one row): the box counts the people the new
// register holds, not the rows read, says the file set aside may hold more,
// and names it, so that it can be deleted, a removed person with it.
TEST(RegisterFile, SalvageCountsThePeopleOfTheNewRegisterAndNamesTheCopySetAside) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  constexpr int kTwice = 46;
  constexpr int kMore = 3000;
  {
    SqliteBackend::RawAt raw(path);
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
          QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(kSchemaVersion),
          QStringLiteral(
              "CREATE TABLE people (name TEXT NOT NULL, birth_day TEXT NOT NULL, "
              "birth_month TEXT NOT NULL, birth_year TEXT NOT NULL, birth_key TEXT NOT NULL, "
              "period_month TEXT NOT NULL, period_year TEXT NOT NULL, charted_at BIGINT NOT "
              "NULL, folded TEXT NOT NULL, birth_order INTEGER NOT NULL, period_order INTEGER "
              "NOT NULL)"),
          QStringLiteral("BEGIN")}) {
      ASSERT_EQ(raw.connection->Exec(sql), QString());
    }
    for (int i = 0; i < kTwice + kMore; ++i) {
      const QString name =
          i < kTwice ? QStringLiteral("JAN NOVAK") : QStringLiteral("KLIENT %1").arg(i);
      ASSERT_EQ(raw.connection->Exec(
                    QStringLiteral("INSERT INTO people VALUES ('%1', '15', '8', '1985', "
                                   "'15.8.1985', '3', '2024', %2, '%3', 19850815, 20240300)")
                        .arg(name)
                        .arg(1709287200000 + i)
                        .arg(name.toLower())),
                QString());
    }
    ASSERT_EQ(raw.connection->Exec("COMMIT"), QString());
  }
  const QByteArray damaged = DamageTheMiddle(path);
  ASSERT_FALSE(damaged.isEmpty());

  Clients clients(RegisterSettings{}, path);
  auto listed = clients.Page({}, 0, 0);
  ASSERT_TRUE(listed.Ok()) << listed.Error().toStdString();
  const QStringList aside =
      QDir(folder.path()).entryList({"klienti.sqlite.poskodeny-*"}, QDir::Files);
  ASSERT_GE(aside.size(), 1) << aside.join(' ').toStdString();
  const QString asidePath = folder.path() + "/" + aside[0];
  const std::vector<Client>& saved = listed.Value().clients;
  const auto jans = std::count_if(saved.begin(), saved.end(),
                                  [](const Client& c) { return c.name == "JAN NOVAK"; });
  EXPECT_EQ(jans, 1) << "one person, however many rows gave them";
  EXPECT_GT(saved.size(), static_cast<std::size_t>(kMore / 2));
  EXPECT_EQ(listed.Value().notice,
            Utf8Text(kCorruptRegisterMovedMessage).arg(path, asidePath).arg(saved.size()));
  EXPECT_TRUE(listed.Value().notice.contains("moze byt viac"))
      << listed.Value().notice.toStdString();
  // The file with the journal files it was found with.
  QStringList setAside;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (aside.contains(aside[0] + suffix)) setAside << asidePath + suffix;
  }
  EXPECT_EQ(listed.Value().setAside, setAside);
  EXPECT_EQ(setAside.size(), aside.size());

  // Deleted on request: and asked again, the files gone already are no failure.
  ASSERT_TRUE(DeleteSetAside(listed.Value().setAside).Ok());
  EXPECT_EQ(QDir(folder.path()).entryList({"klienti.sqlite.poskodeny-*"}, QDir::Files),
            QStringList());
  EXPECT_TRUE(DeleteSetAside(listed.Value().setAside).Ok());
  // Said once: the next answer names nothing.
  auto again = clients.Page({}, 0, 0);
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(again.Value().notice, QString());
  EXPECT_EQ(again.Value().setAside, QStringList());
  EXPECT_EQ(again.Value().clients.size(), saved.size());
}

// A copy that cannot be deleted (here its folder is a file) says why.
TEST(RegisterFile, ASetAsideCopyThatCannotBeDeletedSaysWhy) {
  QTemporaryDir folder;
  const QString notAFolder = folder.path() + "/klienti";
  {
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString kept = notAFolder + "/klienti.sqlite.poskodeny-1";
  const auto deleted = DeleteSetAside({kept});
  ASSERT_FALSE(deleted.Ok());
  EXPECT_TRUE(deleted.Error().startsWith(
      Utf8Text(kCannotDeleteSetAsideMessage).section("%2", 0, 0).arg(kept)))
      << deleted.Error().toStdString();
  EXPECT_TRUE(QFileInfo::exists(notAFolder));
}

// A write that fails the same way each time (as a read-only file does for
// a user who may not write it) is said after the first chart only; a new
// reason is said once too.
TEST(RegisterFile, RecordFailingTheSameWayIsSaidOncePerReason) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  Clients clients(RegisterSettings{}, path);
  ASSERT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 0))), std::nullopt);
  SqliteBackend::RawAt raw(path);
  const auto refuse = [&](const QString& reason) {
    EXPECT_EQ(raw.connection->Exec("DROP TRIGGER IF EXISTS refuse"), QString());
    EXPECT_EQ(raw.connection->Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON people "
                                                  "BEGIN SELECT RAISE(ABORT, '%1'); END")
                                       .arg(reason)),
              QString());
  };
  refuse("attempt to write a readonly database");
  std::vector<QString> said;
  for (int minute = 1; minute <= 3; ++minute) {
    if (auto shown = ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", minute))))
      said.push_back(*shown);
  }
  refuse("disk I/O error");
  for (int minute = 4; minute <= 5; ++minute) {
    if (auto shown = ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", minute))))
      said.push_back(*shown);
  }
  EXPECT_EQ(said,
            (std::vector<QString>{
                Utf8Text(kCannotRecordMessage).arg(path, "attempt to write a readonly database"),
                Utf8Text(kCannotRecordMessage).arg(path, "disk I/O error")}));
}

TEST(RegisterFile, ThatCannotBeOpenedIsReportedOnceAndChartingGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("a-folder.sqlite"));
  ASSERT_TRUE(MakeFile(folder.path() + "/a-file"));
  struct Case {
    const char* label;
    QString path;
  };
  // Root may write anywhere it has permissions for, so the places are ones
  // that take no file for anyone.
  const Case cases[] = {
      {"its folder is a file", folder.path() + "/a-file/klienti.sqlite"},
      {"it is a folder", folder.path() + "/a-folder.sqlite"},
      {"a folder that takes no files", "/proc/numchart-klienti.sqlite"},
  };
  for (const Case& c : cases) {
    Clients clients(RegisterSettings{}, c.path);
    auto first = clients.Record(Person("JAN NOVÁK", "15.8.1985", 0));
    ASSERT_FALSE(first.Ok()) << c.label;
    const QString prefix =
        Utf8Text(kCannotOpenRegisterMessage).arg(c.path, "%%").section("%%", 0, 0);
    EXPECT_TRUE(first.Error().startsWith(prefix)) << c.label << ": " << first.Error().toStdString();
    EXPECT_GT(first.Error().size(), Utf8Text(kCannotOpenRegisterMessage).size()) << "with a reason";
    // Once only: the next calculations record nothing and say nothing.
    EXPECT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 1))), std::nullopt)
        << c.label;
    EXPECT_TRUE(clients.Find("novak", 10).empty()) << c.label;
    // The dialog, opened on purpose, says why it is empty.
    auto listed = clients.Page({}, 0, 0);
    ASSERT_FALSE(listed.Ok()) << c.label;
    EXPECT_EQ(listed.Error(), first.Error()) << c.label;
  }
  EXPECT_TRUE(QFileInfo(folder.path() + "/a-file").isFile());
}

// A file or folder the register cannot make is named with the system's own
// reason, whether the folder on the way or the file itself failed.
TEST(RegisterFile, ThatCannotBeMadeSaysTheSystemsReason) {
  QTemporaryDir folder;
  ASSERT_TRUE(MakeFile(folder.path() + "/a-file"));
  struct Case {
    const char* label;
    QString path;
  };
  const Case cases[] = {
      {"the file, in a file", folder.path() + "/a-file/klienti.sqlite"},
      {"a folder on the way, in a file", folder.path() + "/a-file/numchart/klienti.sqlite"},
  };
  for (const Case& c : cases) {
    auto opened = ClientRegister::OpenFile(c.path);
    ASSERT_FALSE(opened.Ok()) << c.label;
    EXPECT_EQ(opened.Error(),
              Utf8Text(kCannotOpenRegisterMessage).arg(c.path, qt_error_string(ENOTDIR)))
        << c.label;
  }
  EXPECT_TRUE(QFileInfo(folder.path() + "/a-file").isFile());
}

// Where SQLite says only "unable to open database file", the message says
// what is in the file's place. (A file without read permission cannot be
// made for root, who runs these tests.)
TEST(RegisterFile, ThatIsNoFileSaysWhatIsInItsPlace) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("a-folder.sqlite"));
  const QString nowhere = folder.path() + "/gone/klienti.sqlite";
  ASSERT_TRUE(QFile::link(nowhere, folder.path() + "/link.sqlite"));
  struct Case {
    const char* label;
    QString path;
    QString reason;
  };
  const Case cases[] = {
      {"a folder", folder.path() + "/a-folder.sqlite", Utf8Text(kRegisterIsFolderReason)},
      {"a link to nothing", folder.path() + "/link.sqlite",
       Utf8Text(kDanglingLinkReason).arg(nowhere)},
  };
  for (const Case& c : cases) {
    for (const auto ifMissing :
         {ClientRegister::IfMissing::Create, ClientRegister::IfMissing::DoNotCreate}) {
      auto opened = ClientRegister::OpenFile(c.path, ifMissing);
      ASSERT_FALSE(opened.Ok()) << c.label;
      EXPECT_EQ(opened.Error(), Utf8Text(kCannotOpenRegisterMessage).arg(c.path, c.reason))
          << c.label;
    }
  }
  EXPECT_FALSE(QFileInfo::exists(nowhere)) << "nothing made where the link points";
}

TEST(RegisterFile, RecordingOffWritesNothing) {
  QTemporaryDir folder;
  RegisterSettings off;
  off.recording = false;
  {
    const QString path = folder.path() + "/new/klienti.sqlite";
    Clients clients(off, path);
    EXPECT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 0))), std::nullopt);
    EXPECT_TRUE(clients.Find("novak", 10).empty());
    auto listed = clients.Page({}, 0, 0);
    ASSERT_TRUE(listed.Ok()) << listed.Error().toStdString();
    EXPECT_TRUE(listed.Value().clients.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/new"));
  }
  // A register kept before recording was turned off is still offered and can
  // be cleared, but not added to.
  const QString path = folder.path() + "/klienti.sqlite";
  {
    Clients on(RegisterSettings{}, path);
    ASSERT_EQ(ShownAfterRecord(on.Record(Person("JAN NOVÁK", "15.8.1985", 0))), std::nullopt);
  }
  const QByteArray before = Bytes(path) + Bytes(path + "-wal");
  Clients clients(off, path);
  EXPECT_EQ(ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 1))), std::nullopt);
  EXPECT_EQ(clients.Find("nov", 10).size(), 1u);
  EXPECT_EQ(Bytes(path) + Bytes(path + "-wal"), before);
  EXPECT_TRUE(clients.Remove(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  EXPECT_TRUE(clients.Find("nov", 10).empty());
}

TEST(RegisterSettingsTest, AreKeptInQSettingsWithoutAPassword) {
  QTemporaryDir folder;
  const QString ini = folder.path() + "/numchart.ini";
  {
    QSettings empty(ini, QSettings::IniFormat);
    EXPECT_EQ(ReadRegisterSettings(empty), RegisterSettings{}) << "defaults";
    EXPECT_TRUE(RegisterSettings{}.recording);
  }
  const RegisterSettings shared{
      .recording = false,
      .shared = true,
      .server = {.host = "db.ordinacia.sk", .port = 6543, .database = "klienti", .user = "eva"}};
  {
    QSettings settings(ini, QSettings::IniFormat);
    WriteRegisterSettings(settings, shared);
  }
  QSettings settings(ini, QSettings::IniFormat);
  EXPECT_EQ(ReadRegisterSettings(settings), shared);
  for (const QString& key : settings.allKeys())
    EXPECT_FALSE(key.contains("pass", Qt::CaseInsensitive) || key.contains("hesl"))
        << key.toStdString();
}

// Two programs write the same file at once, from the moment it is created:
// each waits for the other's transaction and neither's people are lost.
TEST(RegisterFile, TwoProcessesWritingAtOnceKeepEveryPerson) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  constexpr int kEach = 200;
  QProcess writers[2];
  for (int i = 0; i < 2; ++i) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NUMCHART_REGISTER_WRITER",
               QStringLiteral("%1|PROCESS%2 CLIENT|%3").arg(path).arg(i).arg(kEach));
    writers[i].setProcessEnvironment(env);
    writers[i].setProcessChannelMode(QProcess::MergedChannels);
    writers[i].start(QCoreApplication::applicationFilePath(), {});
  }
  for (QProcess& writer : writers) {
    ASSERT_TRUE(writer.waitForFinished(120000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAll().toStdString();
  }
  auto opened = ClientRegister::OpenFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  for (const char* writer : {"process0", "process1"}) {
    auto found = opened.Value()->Find(writer, 0);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found.Value().size(), static_cast<std::size_t>(kEach)) << writer;
  }
}

// Another program writing a new file while this one switches it to WAL: the
// switch, which has already read the file, cannot take the write lock and
// SQLite does not wait for it by itself. The register waits as for any other
// busy file, and opens once the writer is done.
TEST(RegisterFile, OpensANewFileThatAnotherProgramIsWriting) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  QFile(path).open(QIODevice::WriteOnly);
  // The other program: a connection of its own, on a thread of its own,
  // holding the write lock for 300 ms.
  std::promise<bool> locked;
  std::thread writer([&path, &locked] {
    bool began = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
      db.setDatabaseName(path);
      {
        QSqlQuery query(db);
        began = db.open() && query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        locked.set_value(began);
        if (began) {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          query.exec(QStringLiteral("COMMIT"));
        }
      }
      db.close();
    }
    QSqlDatabase::removeDatabase("writer");
  });
  const bool held = locked.get_future().get();
  auto opened = ClientRegister::OpenFile(path);
  writer.join();
  ASSERT_TRUE(held);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  EXPECT_TRUE(opened.Value()->Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
  EXPECT_EQ(opened.Value()->Find("novak", 10).Value().size(), 1u);
}

// The exported register is the list numchart-render --batch charts: every
// person, each into a file named after them, nobody skipped.
TEST(RegisterCsv, IsChartedByTheBatch) {
  QTemporaryDir folder;
  auto opened = ClientRegister::OpenFile(folder.path() + "/klienti.sqlite");
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  for (const Client& c :
       {Person("JÁN NOVÁK", "15.08.1985", 0), Person("NOVÁKOVÁ; \"EVA\"", "5.3.1970", 1),
        Person("O'BRIEN, MIKE", "4.7.1976", 2), Person("ŽOFIA ĽUBOMÍRSKA", "01.02.1960", 3)})
    ASSERT_TRUE(opened.Value()->Record(c).Ok());
  const QString csv = folder.path() + "/klienti.csv";
  ASSERT_TRUE(opened.Value()->ExportCsv(csv).Ok());
  const testing::BatchRun run = testing::RenderBatch(NUMCHART_RENDER, csv, folder.path());
  ASSERT_TRUE(run.finished) << run.output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_EQ(run.files, (QStringList{"JAN NOVAK.jpg", "NOVAKOVA; _EVA_.jpg", "O'BRIEN, MIKE.jpg",
                                    "ZOFIA LUBOMIRSKA.jpg"}));
}

// The disk fills up while a program records (here: the file may grow no
// further): the record fails with a message, and everyone recorded before is
// still there.
TEST(RegisterFile, ThatRunsOutOfRoomFailsWithAMessageAndLosesNothing) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  QProcess writer;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("NUMCHART_REGISTER_WRITER", QStringLiteral("%1|CLIENT|100000|262144").arg(path));
  writer.setProcessEnvironment(env);
  writer.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(writer.waitForFinished(120000));
  ASSERT_EQ(writer.exitCode(), 3) << "a record must fail: " << writer.readAll().toStdString();
  const QStringList output = QString::fromUtf8(writer.readAllStandardOutput()).split(u'\n');
  ASSERT_GE(output.size(), 2);
  const int recorded = output[0].toInt();
  EXPECT_GT(recorded, 0);
  EXPECT_TRUE(output[1].startsWith(Utf8Text(kCannotRecordMessage).section(u'%', 0, 0)))
      << output[1].toStdString();

  auto opened = ClientRegister::OpenFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  auto all = opened.Value()->All();
  ASSERT_TRUE(all.Ok()) << all.Error().toStdString();
  EXPECT_EQ(all.Value().size(), static_cast<std::size_t>(recorded));
  EXPECT_TRUE(opened.Value()->Record(Person("JAN NOVÁK", "15.8.1985", 0)).Ok());
}

// The names in the register file at path, as a new connection reads them.
std::vector<QString> NamesIn(const QString& path) {
  auto opened = ClientRegister::OpenFile(path, ClientRegister::IfMissing::DoNotCreate);
  if (!opened) return {opened.Error()};
  auto all = opened.Value()->All();
  if (!all) return {all.Error()};
  std::vector<QString> names;
  for (const Client& c : all.Value()) names.push_back(c.name);
  return names;
}

// People enough for the export and the copy to look at the user's wish to
// stop them (every 256 rows).
std::vector<Client> ManyPeople(int count) {
  std::vector<Client> people;
  for (int i = 0; i < count; ++i)
    people.push_back(Person(QStringLiteral("OSOBA %1").arg(i), "3.4.1980", i));
  return people;
}

// The export is written as the rows are read, following its progress; one
// the user stopped leaves the file that was there as it was.
TEST(RegisterFile, ExportFollowsItsProgressAndOneStoppedLeavesTheFileAsItWas) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/klienti.sqlite";
  auto opened = ClientRegister::OpenFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Error().toStdString();
  const std::vector<Client> people = ManyPeople(600);
  ASSERT_TRUE(opened.Value()->RecordAll(people).Ok());
  const QString csv = folder.path() + "/klienti.csv";
  {
    QFile earlier(csv);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier list\n");
  }
  RegisterProgress stopped;
  stopped.cancelled = true;
  auto exported = opened.Value()->ExportCsv(csv, {}, &stopped);
  ASSERT_FALSE(exported.Ok());
  EXPECT_EQ(exported.Error(), Utf8Text(kExportStoppedMessage).arg(csv));
  EXPECT_EQ(Bytes(csv), "earlier list\n");
  EXPECT_EQ(
      QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
      (QStringList{"klienti.csv", "klienti.sqlite", "klienti.sqlite-shm", "klienti.sqlite-wal"}));

  RegisterProgress followed;
  ASSERT_TRUE(opened.Value()->ExportCsv(csv, {}, &followed).Ok());
  EXPECT_EQ(followed.total, 600);
  EXPECT_EQ(followed.done, 600);
  std::vector<Client> newestFirst(people.rbegin(), people.rend());
  EXPECT_EQ(Bytes(csv), RegisterCsv(newestFirst));
}

// The file is replaced while the window runs (a backup moved into its place
// with mv) or removed: what is charted next goes into the file at the path,
// not into the one no one can open any more.
TEST(RegisterFile, ReplacedOrRemovedWhileOpenIsOpenedAgainBeforeWriting) {
  struct Case {
    const char* label;
    bool backup;  // a backup moved in; otherwise the file is removed
    std::vector<QString> after;
  };
  const Case cases[] = {
      {"a backup moved into its place", true, {"EVA NOVÁKOVÁ", "ZOFIA LUBOMIRSKÁ"}},
      {"the file removed", false, {"EVA NOVÁKOVÁ"}},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QString path = folder.path() + "/klienti.sqlite";
    const QString backup = folder.path() + "/zaloha.sqlite";
    {
      auto saved = ClientRegister::OpenFile(backup);
      ASSERT_TRUE(saved.Ok()) << saved.Error().toStdString();
      ASSERT_TRUE(saved.Value()->Record(Person("ZOFIA LUBOMIRSKÁ", "1.1.1950", 0)).Ok());
    }
    Clients clients(RegisterSettings{}, path);
    ASSERT_EQ(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 1))), std::nullopt);
    if (c.backup) {
      ASSERT_EQ(
          ::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()), 0)
          << c.label;
    } else {
      ASSERT_TRUE(QFile::remove(path)) << c.label;
    }
    EXPECT_EQ(ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 2))), std::nullopt)
        << c.label;
    EXPECT_EQ(NamesIn(path), c.after) << c.label;
    auto listed = clients.Page({}, 0, 0);
    ASSERT_TRUE(listed.Ok()) << c.label;
    EXPECT_EQ(listed.Value().clients.size(), c.after.size()) << c.label;
  }
}

// Another program holds the file longer than the busy wait (its schema being
// upgraded by another window, a backup): a passing condition. The first
// chart says so, the people charted meanwhile are kept, each use tries the
// file again, and the first record that gets through writes them all and
// says once that recording works again.
TEST(RegisterFile, HeldByAnotherProgramKeepsThePeopleChartedUntilItIsFree) {
  struct Case {
    const char* label;
    // The register was in use before the lock was taken; otherwise the file
    // is in rollback mode, where the lock keeps it from being opened at all.
    bool openedBefore;
    int chartedWhileHeld;
  };
  const Case cases[] = {
      {"held before the first use", false, 2},
      {"held after it was opened", true, 1},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QString path = folder.path() + "/klienti.sqlite";
    {
      auto made = ClientRegister::OpenFile(path);
      ASSERT_TRUE(made.Ok()) << made.Error().toStdString();
      ASSERT_TRUE(made.Value()->Record(Person("ZOFIA LUBOMIRSKÁ", "1.1.1950", 0)).Ok());
    }
    Clients clients(RegisterSettings{}, path);
    if (c.openedBefore) {
      ASSERT_TRUE(clients.Page({}, 0, 1).Ok()) << c.label;
    }
    std::vector<std::optional<QString>> said;
    {
      SqliteBackend::RawAt other(path);
      if (!c.openedBefore) {
        ASSERT_EQ(other.connection->Value("PRAGMA journal_mode = DELETE").toString(), "delete");
      }
      ASSERT_EQ(other.connection->Exec("BEGIN EXCLUSIVE"), QString()) << c.label;
      for (int i = 0; i < c.chartedWhileHeld; ++i)
        said.push_back(ShownAfterRecord(
            clients.Record(Person(QStringLiteral("CAKAJUCI %1").arg(i), "2.2.1960", 1 + i))));
      // An open register is read meanwhile (WAL); one not opened says why.
      auto listed = clients.Page({}, 0, 0);
      EXPECT_EQ(listed.Ok(), c.openedBefore) << c.label;
      if (!listed.Ok()) {
        EXPECT_EQ(listed.Error(), Utf8Text(kRegisterBusyMessage).arg(path));
      }
      ASSERT_EQ(other.connection->Exec("COMMIT"), QString()) << c.label;
    }
    said.push_back(ShownAfterRecord(clients.Record(Person("EVA NOVÁKOVÁ", "5.3.1970", 9))));
    said.push_back(ShownAfterRecord(clients.Record(Person("JAN NOVÁK", "15.8.1985", 10))));
    std::vector<std::optional<QString>> expected{Utf8Text(kRegisterBusyMessage).arg(path)};
    expected.resize(static_cast<std::size_t>(c.chartedWhileHeld));
    expected.push_back(Utf8Text(kRegisterFreeAgainMessage).arg(path).arg(c.chartedWhileHeld + 1));
    expected.push_back(std::nullopt);
    EXPECT_EQ(said, expected) << c.label;
    EXPECT_EQ(NamesIn(path).size(), static_cast<std::size_t>(c.chartedWhileHeld + 3)) << c.label;
  }
}

}  // namespace
}  // namespace numchart::testing
