// The names and questions of the window's year saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/year_saves.h"

namespace numchart {
namespace {

TEST(YearSavesTest, OfferedNameIsOneFileNameWhateverThePersonIsCalled) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, 2 UTF-16 units
  struct Case {
    const char* label;
    QString name;
    QString expected;
  };
  // The name part is held to 200 bytes of UTF-8, not to a number of characters. U+010C takes 2
  // bytes, so 300 of them are cut to 100. One A and 49 smiles make 1 + 49 * 4 = 197 bytes; a
  // fiftieth would reach 201, so it is dropped whole.
  const Case cases[] = {
      {"Plain", QStringLiteral("JAN NOVAK"), QStringLiteral("JAN NOVAK 2024.pdf")},
      {"Accents", QString::fromUtf8("\xC5\xA0TEFAN \xC4\x8CIERNY"),
       QString::fromUtf8("\xC5\xA0TEFAN \xC4\x8CIERNY 2024.pdf")},
      {"SlashesMakeNoPath", QStringLiteral("../../etc/passwd"),
       QStringLiteral(".._.._etc_passwd 2024.pdf")},
      {"ControlCharacters", QStringLiteral("A\nB\tC\x7F"), QStringLiteral("A_B_C_ 2024.pdf")},
      {"BlanksOnly", QStringLiteral("   "), QStringLiteral("2024.pdf")},
      {"LongCutToTwoHundredBytes", QString(300, QChar(0x10C)),
       QString(100, QChar(0x10C)) + QStringLiteral(" 2024.pdf")},
      {"CutNeverSplitsACharacter", QStringLiteral("A") + smile.repeated(100),
       QStringLiteral("A") + smile.repeated(49) + QStringLiteral(" 2024.pdf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QString offered = YearFileName(c.name, QStringLiteral("2024"), QStringLiteral(".pdf"));
    EXPECT_EQ(offered, c.expected);
    EXPECT_FALSE(offered.contains(u'/'));
    // Measured in UTF-8 because common file systems limit a name to 255 bytes. The longest offer
    // here has 200 + 9 = 209.
    EXPECT_LE(offered.toUtf8().size() + 3, 255) << "room for -01";
  }
}

TEST(YearSavesTest, ExistingFilesCountLinksThatPointNowhere) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  QFile file(folder.filePath(QStringLiteral("a-02.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The target is never created. QFile::exists follows links and would answer false here, although
  // the name is taken.
  ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")),
                          folder.filePath(QStringLiteral("a-03.jpg"))));
  ASSERT_TRUE(folder.mkdir(QStringLiteral("a-04.jpg")));
  const QStringList paths{
      folder.filePath(QStringLiteral("a-01.jpg")), folder.filePath(QStringLiteral("a-02.jpg")),
      folder.filePath(QStringLiteral("a-03.jpg")), folder.filePath(QStringLiteral("a-04.jpg"))};
  const QStringList existing = ExistingFiles(paths);
  // Only a-01.jpg was never made. The directory a-04.jpg counts too, and the order of the paths is
  // kept.
  EXPECT_EQ(existing, paths.mid(1));
  // The total of 12 is the caller's and need not match the four paths above; the 3 is the length
  // of the list.
  EXPECT_EQ(
      ReplaceFilesQuestion(existing, 12),
      QStringLiteral("Subory, ktore uz existuju: 3 z 12 (prvy z nich a-02.jpg). Nahradit ich?"));
}

TEST(YearSavesTest, DialogOpensInTheFolderUsedLastWhileItExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An empty last path gives the fallback folder, which differs between machines, so it is kept
  // for the comparison below.
  const QString documents = YearSaveFolder(QString());
  EXPECT_TRUE(QDir(documents).exists()) << documents.toStdString();
  // The file rok.pdf is never created: its folder is what has to exist.
  EXPECT_EQ(YearSaveFolder(dir.filePath(QStringLiteral("rok.pdf"))), dir.path());
  // The parent of gone still exists, yet the answer is the fallback and not the nearest folder
  // left.
  EXPECT_EQ(YearSaveFolder(dir.filePath(QStringLiteral("gone/rok.pdf"))), documents);
}

}  // namespace
}  // namespace numchart
