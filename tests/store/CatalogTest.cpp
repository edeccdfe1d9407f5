// The catalogue of database files in a directory.
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "store/DatabaseCatalog.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Each test that scans files fills a ScratchDir of its own, so nothing written by one test can
// turn up in another's catalogue. The class is declared in a .cpp file, which is why its .moc has
// to be included at the end.
class CatalogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsOrdinaryApiFilesSortedByFileName()
    {
        ScratchDir dir;
        // The explicit lengths count the control bytes: 4 letters and two 0x02 make 6. b.api is
        // written before a.API, so the order checked below can't simply be the order of writing.
        dir.write(QStringLiteral("b.api"), QByteArray("Beta\x02\x02", 6));
        dir.write(QStringLiteral("a.API"), QByteArray("Alpha\x02\x01\x01\x02\x01\x01", 11));
        dir.write(QStringLiteral("c.apix"), QByteArray("NotOne\x02\x02", 8));
        dir.write(QStringLiteral("notes.txt"), QByteArray("Text\x02\x02", 6));
        dir.write(QStringLiteral(".hidden.api"), QByteArray("Hidden\x02\x02", 8));
        // A directory with the right suffix must be left out as well, so the name alone does not
        // decide.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.api")));

        const QList<DatabaseEntry> catalog = ScanDatabaseFiles(dir.path());
        QCOMPARE(catalog.size(), 2);
        QCOMPARE(catalog[0].Name, QStringLiteral("Alpha"));
        QCOMPARE(catalog[0].FileName, dir.file(QStringLiteral("a.API")));
        QCOMPARE(catalog[1].Name, QStringLiteral("Beta"));
        QCOMPARE(catalog[1].FileName, dir.file(QStringLiteral("b.api")));
    }

    void leavesOutFilesWithoutNameSeparator()
    {
        ScratchDir dir;
        dir.write(QStringLiteral("empty.api"), QByteArray());
        // Longer than one 32-byte block, and never a 0x02.
        dir.write(QStringLiteral("plain.api"), QByteArray(80, 'x'));
        // An empty name is still a name.
        dir.write(QStringLiteral("unnamed.api"), QByteArray("\x02\x02", 2));
        // A name spanning several blocks.
        const QByteArray longName(70, 'N');
        // 70 letters fill two 32-byte blocks and 6 bytes of a third, so the separator lies in the
        // third block.
        dir.write(QStringLiteral("long.api"), longName + QByteArray("\x02\x02", 2));

        const QList<DatabaseEntry> catalog = ScanDatabaseFiles(dir.path());
        QCOMPARE(catalog.size(), 2);
        QCOMPARE(catalog[0].Name, QString::fromLatin1(longName));
        QCOMPARE(catalog[1].Name, QString());
        QCOMPARE(catalog[1].FileName, dir.file(QStringLiteral("unnamed.api")));
    }

    void missingDirectoryGivesEmptyCatalogue()
    {
        // A directory that can't be listed is no error to the caller, just an empty list.
        QVERIFY(ScanDatabaseFiles(QStringLiteral("/nonexistent/quillory/dir")).isEmpty());
    }

    void findsFirstEntryByExactNameAndByFile()
    {
        const QList<DatabaseEntry> catalog{{QStringLiteral("Same"), QStringLiteral("/p/a.api")},
                                           {QStringLiteral("same"), QStringLiteral("/p/b.api")},
                                           {QStringLiteral("Same"), QStringLiteral("/p/c.api")}};
        // Entries 0 and 2 both match, and the lower index wins. Case counts, so "SAME" finds
        // nothing.
        QCOMPARE(FindDatabaseByName(catalog, QStringLiteral("Same")), 0);
        QCOMPARE(FindDatabaseByName(catalog, QStringLiteral("same")), 1);
        QCOMPARE(FindDatabaseByName(catalog, QStringLiteral("SAME")), -1);
        QCOMPARE(FindDatabaseByFile(catalog, QStringLiteral("/p/c.api")), 2);
        // The doubled slash still names the same file, so paths are not compared as raw text.
        QCOMPARE(FindDatabaseByFile(catalog, QStringLiteral("/p//c.api")), 2);
        QCOMPARE(FindDatabaseByFile(catalog, QStringLiteral("/p/C.api")), -1);
    }
};

QUILLORY_TEST(CatalogTest);
#include "CatalogTest.moc"
