// The C libraries the build finds (libsodium, libxlsxwriter, libpq) link
// and work in this build, on Linux and in the Windows build under Wine.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>
#include <sodium.h>
#include <xlsxwriter.h>

#include <array>

class TestLibraries final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sodiumHashesAndRefusesAForgedMessage();
    void xlsxwriterWritesAWorkbook();
    void libpqIsVersion15AndReportsAFailedConnection();
};

void TestLibraries::sodiumHashesAndRefusesAForgedMessage()
{
    QVERIFY(sodium_init() >= 0);
    std::array<unsigned char, crypto_auth_KEYBYTES> key{};
    randombytes_buf(key.data(), key.size());
    const QByteArray message = QStringLiteral("山田 花子").toUtf8();
    std::array<unsigned char, crypto_auth_BYTES> tag{};
    const auto *bytes = reinterpret_cast<const unsigned char *>(message.constData());
    crypto_auth(tag.data(), bytes, message.size(), key.data());
    QCOMPARE(crypto_auth_verify(tag.data(), bytes, message.size(), key.data()), 0);
    QByteArray forged = message;
    forged[0] = char(forged[0] ^ 1);
    QCOMPARE(crypto_auth_verify(tag.data(), reinterpret_cast<const unsigned char *>(forged.constData()),
                                forged.size(), key.data()),
             -1);
}

void TestLibraries::xlsxwriterWritesAWorkbook()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An ASCII path: on Windows the library opens files in the ANSI code page.
    const QByteArray path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("hearing.xlsx"))).toLocal8Bit();
    lxw_workbook *workbook = workbook_new(path.constData());
    QVERIFY(workbook);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "ヒアリング");
    QVERIFY(sheet);
    QCOMPARE(worksheet_write_string(sheet, 0, 0, "山田 花子", nullptr), LXW_NO_ERROR);
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
    QFile file(QString::fromLocal8Bit(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("PK")); // a zip container
}

void TestLibraries::libpqIsVersion15AndReportsAFailedConnection()
{
    QVERIFY2(PQlibVersion() >= 150000, QByteArray::number(PQlibVersion()).constData());
    // Nothing listens on port 1 of loopback: a failed connection, not a crash.
    PGconn *connection = PQconnectdb("host=127.0.0.1 port=1 dbname=none connect_timeout=5");
    QVERIFY(connection);
    QCOMPARE(PQstatus(connection), CONNECTION_BAD);
    QVERIFY(*PQerrorMessage(connection));
    PQfinish(connection);
}

QTEST_GUILESS_MAIN(TestLibraries)
#include "tst_libraries.moc"
