#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace Qt::StringLiterals;

// The program icon drawn at build time: seven sizes, house on the primary colour.
class TestHostIcon final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsSevenSizesOfTheDesign();
};

void TestHostIcon::holdsSevenSizesOfTheDesign()
{
    QImageReader reader(QStringLiteral(POLANICA_TEST_ICON_FILE), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), 7);

    const QList<int> expectedSizes{16, 24, 32, 48, 64, 128, 256};
    const QColor primary(0x00, 0x68, 0x79);
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        const int size = expectedSizes.at(i);
        QCOMPARE(image.size(), QSize(size, size));
        // Transparent corners, the primary colour at the edge, the white house inside.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixelColor(size / 2, size * 7 / 8).rgb(), primary.rgb());
        QCOMPARE(image.pixelColor(size * 3 / 10, size * 6 / 10).rgb(), QColor(Qt::white).rgb());
    }
}

QTEST_APPLESS_MAIN(TestHostIcon)
#include "tst_host_icon.moc"
