/*
 * Drives the selectable tiles, chips and radio groups with simulated clicks and keys, then checks
 * their state, their sizes and the signals they emit. QtTest runs init() before and cleanup()
 * after each test, and again for each data row, so a run begins with an empty, exposed window.
 * Tests add widgets through place(), which hands them to that window's layout; they are destroyed
 * with the window, so no test deletes them.
 */
#include "widgets/checkbox_list_tile.h"
#include "widgets/choice_chip.h"
#include "widgets/expansion_tile.h"
#include "widgets/expansion_tile_header.h"
#include "widgets/filter_chip.h"
#include "widgets/radio_group.h"
#include "widgets/radio_list_tile.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

class TestSelectionWidgets final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void checkboxTileTogglesOnAnyClick();
    void denseTileIsCompact();
    void radioGroup_data();
    void radioGroup();
    void radioGroupIgnoresUnknownValue();
    void filterChipShowsMarkWhenSelected();
    void expansionTileOpensAndCloses();

private:
    // Inserts before the stretch that init() adds, so the stretch stays last: the first widget
    // goes to index 0, the second to index 1. The layout makes the widget a child of the window.
    // The window is already on screen by then, so show() makes the child visible at once instead
    // of after a later event.
    template <typename W>
    W *place(W *widget)
    {
        m_layout->insertWidget(m_layout->count() - 1, widget);
        widget->show();
        return widget;
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, so it dangles after cleanup() until the next init() sets it again.
    QVBoxLayout *m_layout = nullptr;
};

void TestSelectionWidgets::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 600);
    m_layout = new QVBoxLayout(m_window.get());
    // Takes up the spare height of the 600 pixel window below the placed widgets.
    m_layout->addStretch(1);
    m_window->show();
    // If this fails, QtTest skips the test function but still calls cleanup().
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSelectionWidgets::cleanup()
{
    m_window.reset();
}

void TestSelectionWidgets::checkboxTileTogglesOnAnyClick()
{
    auto *tile = place(new CheckboxListTile(u"計画地なし"_s, u"土地が未定の場合はこちらを選択"_s));
    QSignalSpy toggled(tile, &QAbstractButton::toggled);
    QCOMPARE(tile->title(), u"計画地なし"_s);
    QCOMPARE(tile->subtitle(), u"土地が未定の場合はこちらを選択"_s);
    // The title text is part of the target, not only the box.
    QLabel *title = tile->findChild<QLabel *>(u"tileTitle"_s);
    QTest::mouseClick(tile, Qt::LeftButton, {}, title->geometry().center());
    QVERIFY(tile->isChecked());
    // Near the right edge at half height, away from the title. This click unchecks the tile again,
    // which makes two toggled signals in all.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 5, tile->height() / 2));
    QVERIFY(!tile->isChecked());
    QCOMPARE(toggled.size(), 2);
}

void TestSelectionWidgets::denseTileIsCompact()
{
    auto *dense = place(new CheckboxListTile(u"北"_s));
    dense->setDense(true);
    auto *normal = place(new CheckboxListTile(u"東"_s));
    // The new height arrives with a later layout pass, so this polls until it is 40. By then the
    // other tile is laid out too and can be compared directly.
    QTRY_COMPARE(dense->height(), 40);
    QCOMPARE(normal->height(), 56);
}

void TestSelectionWidgets::radioGroup_data()
{
    QTest::addColumn<bool>("toggleable");
    QTest::addColumn<QString>("afterSecondClick");
    QTest::newRow("plain") << false << u"坪"_s;
    QTest::newRow("toggleable") << true << QString();
}

void TestSelectionWidgets::radioGroup()
{
    QFETCH(bool, toggleable);
    QFETCH(QString, afterSecondClick);
    // Destroyed when the test returns, before the buttons, which live until cleanup().
    RadioGroup group;
    group.setToggleable(toggleable);
    auto *squareMetres = place(new RadioListTile(u"㎡"_s));
    auto *tsubo = place(new RadioListTile(u"坪"_s));
    group.addButton(squareMetres, u"㎡"_s);
    group.addButton(tsubo, u"坪"_s);
    QSignalSpy changed(&group, &RadioGroup::changed);
    // "" selects none.
    QVERIFY(!squareMetres->isChecked() && !tsubo->isChecked());

    QTest::mouseClick(squareMetres, Qt::LeftButton);
    QTest::mouseClick(tsubo, Qt::LeftButton);
    QCOMPARE(group.value(), u"坪"_s);
    QVERIFY(!squareMetres->isChecked());
    QVERIFY(tsubo->isChecked());

    // This clicks the button that is already selected. A plain group ignores it, leaving two
    // changes (㎡, then 坪); a toggleable group clears the value and emits a third change carrying
    // an empty string.
    QTest::mouseClick(tsubo, Qt::LeftButton);
    QCOMPARE(group.value(), afterSecondClick);
    QCOMPARE(tsubo->isChecked(), !afterSecondClick.isEmpty());
    QCOMPARE(changed.size(), toggleable ? 3 : 2);
    QCOMPARE(changed.last().first().toString(), afterSecondClick);
}

void TestSelectionWidgets::radioGroupIgnoresUnknownValue()
{
    RadioGroup group;
    auto *self = place(new ChoiceChip(u"ご本人"_s));
    auto *other = place(new ChoiceChip(u"その他"_s));
    group.addButton(self, u"ご本人"_s);
    group.addButton(other, u"その他"_s);
    group.setValue(u"その他"_s);
    QVERIFY(other->isChecked());
    // No chip carries this value, so the earlier selection is cleared rather than kept.
    group.setValue(u"祖父母"_s);
    QVERIFY(!self->isChecked() && !other->isChecked());
}

void TestSelectionWidgets::filterChipShowsMarkWhenSelected()
{
    auto *chip = place(new FilterChip(u"家族と"_s));
    QCOMPARE(chip->height(), 32);
    // Must be taken before the click, as the width with the mark is compared against it.
    const int plainWidth = chip->sizeHint().width();
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(chip->isChecked());
    // The check mark and its gap make the chip wider.
    QCOMPARE(chip->sizeHint().width(), plainWidth + 18);
    QVERIFY(chip->showsCheckmark());
    QVERIFY(!ChoiceChip(u"ご本人"_s).showsCheckmark());
}

void TestSelectionWidgets::expansionTileOpensAndCloses()
{
    auto *tile = place(new ExpansionTile(u"回答・ご家族の好きなことを見る"_s));
    auto *body = new QLabel(u"行"_s);
    tile->setBody(body);
    QSignalSpy expanded(tile, &ExpansionTile::expandedChanged);
    QVERIFY(!tile->isExpanded());
    QVERIFY(!body->isVisible());
    // Opening and closing go through the header. The two clicks account for the two signals
    // counted below; the Space key comes after that count.
    QTest::mouseClick(tile->header(), Qt::LeftButton);
    QVERIFY(tile->isExpanded());
    QVERIFY(body->isVisible());
    QTest::mouseClick(tile->header(), Qt::LeftButton);
    QVERIFY(!body->isVisible());
    QCOMPARE(expanded.size(), 2);
    // Keyboard users open it with Space.
    tile->header()->setFocus();
    QTest::keyClick(tile->header(), Qt::Key_Space);
    QVERIFY(tile->isExpanded());
}

// The tests create widgets, so the main function has to set up a full QApplication. The moc output
// is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSelectionWidgets)
#include "tst_selection_widgets.moc"
