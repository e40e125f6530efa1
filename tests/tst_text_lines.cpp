#include "models/draft_hearing.h"
#include "saved/saved_answers_model.h"
#include "screens/interview_router.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/draft_hearing_storage.h"
#include "support/gui_fixture.h"
#include "support/page_scenes.h"
#include "utils/json.h"
#include "widgets/row_hover_delegate.h"
#include "widgets/saved_answers_table.h"
#include "widgets/text_label.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Where the texts of the pages break into lines, as the window shows them
// (run at 100 % and, by a second entry of the suite, at 150 %).
class TestTextLines final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void optionsThatFitStayOnOneLine_data();
    void optionsThatFitStayOnOneLine();
    void listCellsKeepTheirWordsAt1024();
    void dialogBodyBreaksBetweenPhrases();

private:
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestTextLines::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestTextLines::cleanup()
{
    m_fixture.reset();
}

void TestTextLines::optionsThatFitStayOnOneLine_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<int>("width");
    for (const int width : {1280, 1024}) {
        QTest::addRow("wishes at %d", width) << Scene::Wishes << width;
        QTest::addRow("wishes, second page, at %d", width) << Scene::WishesSecondPage << width;
        QTest::addRow("land condition at %d", width) << Scene::LandCondition << width;
    }
}

// An option whose title fits the room of its row is drawn on one line
// ("子ども室を将来分けられるようにしたい" at 1280 broke in two with room to
// spare); one that does not never leaves one character alone.
void TestTextLines::optionsThatFitStayOnOneLine()
{
    QFETCH(Scene, scene);
    QFETCH(int, width);
    m_fixture->app().resize(width, 720);
    QWidget *page = PageScenes(*m_fixture).open(scene);
    QVERIFY(page);
    GuiTest::flushEvents();
    int checked = 0;
    for (QLabel *label : page->findChildren<QLabel *>(u"tileTitle"_s)) {
        if (!label->isVisibleTo(page) || label->text().isEmpty())
            continue;
        auto *drawn = qobject_cast<TextLabel *>(label);
        QVERIFY2(drawn, qPrintable(label->text()));
        const QStringList lines = drawn->lines();
        const int room = label->contentsRect().width();
        if (label->fontMetrics().horizontalAdvance(label->text()) <= room)
            QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'|') + u" in %1 px"_s.arg(room)));
        else
            QVERIFY2(lines.constLast().size() > 1, qPrintable(lines.join(u'|')));
        ++checked;
    }
    QVERIFY(checked > 0);
    if (scene == Scene::Wishes && width == 1280) {
        auto *tile = page->findChild<QWidget *>(u"wish-bedroomKids-option-2"_s);
        auto *kids = tile->findChild<TextLabel *>(u"tileTitle"_s);
        QCOMPARE(kids->lines(), QStringList{u"子ども室を将来分けられるようにしたい"_s});
        // As high as its one-line neighbours.
        QCOMPARE(tile->height(), page->findChild<QWidget *>(u"wish-bedroomKids-option-0"_s)->height());
    }
}

// At 1024 x 600 the list's names and resume steps keep their words whole:
// "お名前未入力" and "基本情報" each on one line.
void TestTextLines::listCellsKeepTheirWordsAt1024()
{
    m_fixture->app().resize(1024, 600);
    Json drafts = Json::object();
    const QList<std::pair<QString, QString>> kept{{u"09011111111"_s, u"basic_info"_s},
                                                  {u"09022222222"_s, u"land_search"_s},
                                                  {u"09033333333"_s, u"land_condition"_s}};
    for (const auto &[phone, step] : kept) {
        const DraftHearing draft(phone, step, Json{{"phone", JsonUtil::toStd(phone)}}, Json::object(),
                                 LocalDateTime(QDate(2025, 3, 6), 16, 40));
        drafts[JsonUtil::toStd(phone)] = draft.toJson();
    }
    m_fixture->store().setValue(DraftHearingStorage::kStorageKey.toString(),
                                QByteArray::fromStdString(JsonUtil::dump(drafts)));
    auto *list = qobject_cast<SavedHearingsListScreen *>(PageScenes(*m_fixture).push(InterviewRouter::savedHearingsList()));
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    QTRY_COMPARE(table->model()->rowCount(), 3);
    GuiTest::flushEvents();
    QStringList names;
    QStringList steps;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (const int column : {int(SavedAnswersModel::Name), int(SavedAnswersModel::Step)}) {
            const QModelIndex index = table->model()->index(row, column);
            auto *delegate = qobject_cast<RowHoverDelegate *>(table->itemDelegateForIndex(index));
            QVERIFY(delegate);
            QStyleOptionViewItem option;
            option.initFrom(table->viewport());
            option.widget = table;
            option.rect = table->visualRect(index);
            option.font = table->font();
            option.features |= QStyleOptionViewItem::WrapText;
            const QStringList lines = delegate->shownLines(option, index);
            QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'|')));
            (column == SavedAnswersModel::Name ? names : steps) << lines.constFirst();
        }
    }
    QCOMPARE(names, (QStringList{u"お名前未入力"_s, u"お名前未入力"_s, u"お名前未入力"_s}));
    QVERIFY(steps.contains(u"基本情報"_s) && steps.contains(u"土地探し希望"_s) && steps.contains(u"土地条件"_s));
}

// A dialog's body that fits the widest dialog stays on one line, and breaks
// between phrases, never inside "同じ", at every width it can be given.
void TestTextLines::dialogBodyBreaksBetweenPhrases()
{
    HearingFormData &record = m_fixture->record();
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.opening = u"家族と映画を見たい"_s;
    QWidget *page = PageScenes(*m_fixture).push(
            InterviewRouter::lifestyleIntro(record, LifestyleMode::Interview, u"basic_info"_s));
    GuiTest::click(page, u"lifestyle-next"_s);
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"書いていただいた内容の確認"_s);
    QVERIFY(dialog);
    TextLabel *body = nullptr;
    for (TextLabel *label : dialog->findChildren<TextLabel *>()) {
        if (label->text() == u"この内容を引き継ぐと、同じ質問を省略できます。")
            body = label;
    }
    QVERIFY(body);
    // It fits the widest dialog: the dialog is as wide, the body on one line.
    QCOMPARE(body->lines(), QStringList{body->text()});
    const int unbroken = body->fontMetrics().horizontalAdvance(body->text());
    for (int width = unbroken + 2; width > unbroken / 3; width -= 3) {
        const QStringList lines = body->lines(width);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(!lines.at(i).endsWith(u'同'), qPrintable(lines.join(u'|') + u" at %1"_s.arg(width)));
        QVERIFY2(lines.size() == 1 || lines.constLast().size() > 1, qPrintable(lines.join(u'|')));
    }
}

QTEST_MAIN(TestTextLines)
#include "tst_text_lines.moc"
