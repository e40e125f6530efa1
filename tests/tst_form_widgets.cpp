/*
 * Drives the form widgets in a real window, with key presses, a clipboard and geometry checks:
 * first the text filters on their own, then the text field in its one-line and multi-line forms,
 * the dropdown, the card, the status line and the paragraph. init() builds a new window with a
 * column for each test function and each data row, place() puts a widget into that column, and
 * cleanup() destroys it all. The text controllers are locals of the test functions, so they are
 * gone before the window and the fields that were given them.
 */
#include "support/gui_test_support.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/paragraph_label.h"
#include "widgets/labeled_text_field.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/section_card.h"
#include "widgets/status_line.h"
#include "widgets/text_controller.h"
#include "widgets/text_input_filter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The area input filter of the land pages: a number with at most one point.
const QRegularExpression kAreaPattern(u"^\\d*\\.?\\d*$"_s);
// The telephone filter of the basic information page.
const QRegularExpression kPhoneCharacters(u"[0-9+＋\\-－\\s]"_s);

} // namespace

// Lets a filter be a column of the data tables, which hold their cells by meta type. It has to
// stand outside any namespace and before addColumn and QFETCH first use the type.
Q_DECLARE_METATYPE(TextInputFilter)

class TestFormWidgets final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filterApply_data();
    void filterApply();
    void characterCountsGraphemes();

    void lineCountChoosesEditorAndKeyboard_data();
    void lineCountChoosesEditorAndKeyboard();
    void maxLengthRefusesExtraAndShowsNoCounter();
    void typedTextPassesFilters_data();
    void typedTextPassesFilters();
    void multiLineFieldFiltersToo();
    void pasteIntoMultiLineField_data();
    void pasteIntoMultiLineField();
    void fullMultiLineFieldDoesNotScroll_data();
    void fullMultiLineFieldDoesNotScroll();
    void controllerAndFieldStayInStep();
    void codeSetTextPassesFiltersUntouched();
    void labelHintAndHelper();
    void nextActionMovesFocus();

    void dropdownShowsOnlyKnownValue_data();
    void dropdownShowsOnlyKnownValue();
    void dropdownReportsPicks();
    void dropdownAndFieldLookAlike();

    void sectionCardLayout();
    void paragraphHeightFollowsItsText();
    void statusLineChangesLayOutNothing();

private:
    template <typename Field>
    Field *place(Field *field);

    // Owns what the tests place: a widget added to its layout becomes its child, so no test
    // deletes one.
    std::unique_ptr<QWidget> m_window;
    // Belongs to m_window, so it may be used only between init() and cleanup().
    QVBoxLayout *m_layout = nullptr;
};

// Runs before every test function and again for each data row, so no widget, focus or text is
// carried from one row to the next.
void TestFormWidgets::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 800);
    m_layout = new QVBoxLayout(m_window.get());
    // The stretch takes the spare height, so that widgets above it keep their own. place() relies
    // on it being the last item.
    m_layout->addStretch(1);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFormWidgets::cleanup()
{
    m_window.reset();
}

// Inserts before the closing stretch: with only the stretch the count is 1 and the index 0, with
// one field already there it is 2 and 1, so widgets stand in the order they were placed. The
// window takes ownership. The argument is returned with its own type, so a test can create and
// place a widget in one expression.
template <typename Field>
Field *TestFormWidgets::place(Field *field)
{
    m_layout->insertWidget(m_layout->count() - 1, field);
    // A child added to a window that is already visible would otherwise appear only once events
    // are processed, while tests read geometry and type straight away.
    field->show();
    return field;
}

// A row is one raw edit: the text before it, the text and cursor after it, and what the filter
// should leave of both. Cursors count UTF-16 units, as QString does.
void TestFormWidgets::filterApply_data()
{
    QTest::addColumn<TextInputFilter>("filter");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    const TextInputFilter digits = TextInputFilter::digitsOnly();
    QTest::newRow("digits keep digits") << digits << u"12"_s << u"123"_s << 3 << u"123"_s << 3;
    // The refused letter stood before the cursor, so the cursor moves back with the text, from 3
    // to 2.
    QTest::newRow("digits drop a letter") << digits << u"12"_s << u"12a"_s << 3 << u"12"_s << 2;
    QTest::newRow("digits drop full-width") << digits << u""_s << u"１２3"_s << 3 << u"3"_s << 1;
    // Cursor 5 stands between the 2 and the 9. Two hyphens before it are dropped, so it ends at 3,
    // still between the same digits, and not at the end of the text.
    QTest::newRow("digits filter a paste, cursor kept in place")
        << digits << u"9"_s << u"0-1-29"_s << 5 << u"0129"_s << 3;

    const TextInputFilter phone = TextInputFilter::allow(kPhoneCharacters);
    // All 16 characters pass, the full-width hyphen and the space included, because the pattern
    // lists them.
    QTest::newRow("phone keeps hyphens and plus") << phone << u""_s << u"+81 90－1234-5678"_s << 16
                                                  << u"+81 90－1234-5678"_s << 16;
    QTest::newRow("phone drops letters") << phone << u"090"_s << u"090x"_s << 4 << u"090"_s << 3;

    const TextInputFilter area = TextInputFilter::acceptWhole(kAreaPattern);
    QTest::newRow("area accepts a decimal") << area << u"165"_s << u"165.5"_s << 5 << u"165.5"_s << 5;
    // The pattern judges the whole text: "165.5." does not match, so the text before the edit
    // comes back, with the cursor behind its five characters.
    QTest::newRow("area refuses a second point") << area << u"165.5"_s << u"165.5."_s << 6 << u"165.5"_s << 5;
    // Without the Unicode properties option, \d in a QRegularExpression matches ASCII digits only,
    // so a full-width digit fails the pattern.
    QTest::newRow("area refuses full-width digits") << area << u"1"_s << u"1２"_s << 2 << u"1"_s << 1;
    // Every part of the pattern is optional, so a field can be emptied again.
    QTest::newRow("area accepts empty") << area << u"1"_s << u""_s << 0 << u""_s << 0;

    const TextInputFilter seven = TextInputFilter::maxLength(7);
    QTest::newRow("limit lets seven in") << seven << u"123456"_s << u"1234567"_s << 7 << u"1234567"_s << 7;
    QTest::newRow("limit refuses an eighth") << seven << u"1234567"_s << u"12345678"_s << 8 << u"1234567"_s << 7;
    // A paste that is too long is not refused as a whole: its first seven characters stay and the
    // cursor goes from 9 to 7.
    QTest::newRow("limit cuts a long paste") << seven << u"12"_s << u"123456789"_s << 9 << u"1234567"_s << 7;
    // The emoji takes two UTF-16 units, so the text is 8 units long but 7 characters, which is
    // within the limit. The cursor still counts units and stays at 8.
    QTest::newRow("limit counts a surrogate pair once")
        << seven << u"123456"_s << u"123456😀"_s << 8 << u"123456😀"_s << 8;
}

// apply() is given the old text as well as the edit, since a filter that refuses an edit as a
// whole has to return to it.
void TestFormWidgets::filterApply()
{
    QFETCH(TextInputFilter, filter);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    const TextInputFilter::Edit result = filter.apply(before, {after, cursor});
    QCOMPARE(result.text, expected);
    // The cast gives both sides one type, which QCOMPARE asks for.
    QCOMPARE(result.cursor, qsizetype(expectedCursor));
}

void TestFormWidgets::characterCountsGraphemes()
{
    QCOMPARE(TextInputFilter::characterCount(u"山田"_s), 2);
    // Three emoji held together by two joiners, eight UTF-16 units in all, are seen by a reader as
    // one character and count as one.
    QCOMPARE(TextInputFilter::characterCount(u"👨‍👩‍👧"_s), 1);
    QCOMPARE(TextInputFilter::characterCount(u"が"_s), 1);
    QCOMPARE(TextInputFilter::characterCount(QString()), 0);
}

// Without an explicit keyboard the number of lines decides: 1 gives the text keyboard, 3 the
// multi-line one. The last row sets the telephone keyboard itself, which then takes the place of
// the default. Enum values travel as ints.
void TestFormWidgets::lineCountChoosesEditorAndKeyboard_data()
{
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("explicitPhone");
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<int>("hint");
    QTest::newRow("one line, default") << 1 << false << false << int(KeyboardType::Text) << int(Qt::ImhNone);
    QTest::newRow("three lines, default") << 3 << false << true << int(KeyboardType::Multiline)
                                          << int(Qt::ImhMultiLine);
    QTest::newRow("one line, phone") << 1 << true << false << int(KeyboardType::Phone)
                                     << int(Qt::ImhDialableCharactersOnly);
}

void TestFormWidgets::lineCountChoosesEditorAndKeyboard()
{
    QFETCH(int, maxLines);
    QFETCH(bool, explicitPhone);
    QFETCH(bool, multiline);
    QFETCH(int, keyboard);
    QFETCH(int, hint);
    TextController controller;
    TextFieldOptions options;
    options.maxLines = maxLines;
    // Left unset in the other rows, so that the field's own choice is what gets tested.
    if (explicitPhone)
        options.keyboardType = KeyboardType::Phone;
    auto *field = place(new LabeledTextField(u"その他メモ（任意）"_s, &controller, options));
    QCOMPARE(field->isMultiline(), multiline);
    QCOMPARE(int(field->keyboardType()), keyboard);
    QCOMPARE(int(field->editor()->inputMethodHints()), hint);
    QCOMPARE(qobject_cast<QPlainTextEdit *>(field->editor()) != nullptr, multiline);
    QCOMPARE(qobject_cast<QLineEdit *>(field->editor()) != nullptr, !multiline);
    if (multiline) {
        // Three lines tall, taller than a single-line field.
        TextController other;
        auto *single = place(new LabeledTextField(u"一行"_s, &other));
        // The margin is two further text lines on top of the one-line editor, so an editor grown
        // by just one line would fail.
        QVERIFY(field->editor()->height() > single->editor()->height() + 2 * field->fontMetrics().height());
    }
}

// Types eight digits one by one into a field limited to seven. The digits pass the digit filter,
// so it is the limit alone that stops the eighth, and the controller has to agree with the editor.
void TestFormWidgets::maxLengthRefusesExtraAndShowsNoCounter()
{
    TextController controller;
    TextFieldOptions options;
    options.keyboardType = KeyboardType::Number;
    options.inputFormatters = {TextInputFilter::digitsOnly()};
    options.maxLength = 7;
    auto *field = place(new LabeledTextField(u"現住所 郵便番号"_s, &controller, options));
    auto *editor = qobject_cast<QLineEdit *>(field->editor());
    editor->setFocus();
    QTest::keyClicks(editor, u"12345678"_s);
    QCOMPARE(editor->text(), u"1234567"_s);
    QCOMPARE(controller.text(), u"1234567"_s);
    // No "7/7" counter anywhere: the only labels are the field's own texts.
    const QList<QLabel *> labels = field->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        QVERIFY2(!label->text().contains(u'/'), qPrintable(label->text()));
    // No helper text is set, so the single label is the one above the editor.
    QCOMPARE(labels.size(), 1);
}

void TestFormWidgets::typedTextPassesFilters_data()
{
    QTest::addColumn<TextInputFilter>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits only") << TextInputFilter::digitsOnly() << u"1a2-3"_s << u"123"_s;
    QTest::newRow("telephone characters") << TextInputFilter::allow(kPhoneCharacters) << u"03-12ab 34"_s
                                          << u"03-12 34"_s;
    // Each key is judged against the text so far: "16.5" goes in, the second point is refused, the
    // 2 still fits and makes "16.52", and the x is refused.
    QTest::newRow("area number") << TextInputFilter::acceptWhole(kAreaPattern) << u"16.5.2x"_s << u"16.52"_s;
}

// An accepted key adds one character and reports once, so the number of signals equals the length
// of the result: seven keys typed for the area number give "16.52" and five signals.
void TestFormWidgets::typedTextPassesFilters()
{
    QFETCH(TextInputFilter, filter);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TextController controller;
    TextFieldOptions options;
    options.inputFormatters = {filter};
    auto *field = place(new LabeledTextField(u"欄"_s, &controller, options));
    QSignalSpy changed(field, &LabeledTextField::changed);
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), typed);
    QCOMPARE(controller.text(), expected);
    // Refused keys report no change.
    QCOMPARE(changed.size(), expected.size());
    // The signal carries the whole text of the field, not just the key that was typed.
    QCOMPARE(changed.last().first().toString(), expected);
}

// The line break counts towards the limit: "ab", the break and "cd" make five characters, so the e
// and the f are refused.
void TestFormWidgets::multiLineFieldFiltersToo()
{
    TextController controller;
    TextFieldOptions options;
    options.maxLines = 3;
    options.maxLength = 5;
    auto *field = place(new LabeledTextField(u"補足"_s, &controller, options));
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), u"ab"_s);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClicks(field->editor(), u"cdef"_s);
    QCOMPARE(controller.text(), u"ab\ncd"_s);
}

void TestFormWidgets::pasteIntoMultiLineField_data()
{
    QTest::addColumn<QString>("format"); // of what the clipboard holds; none: an empty clipboard
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a cleared clipboard") << QString() << QString() << u"ab"_s;
    // What an X11 clipboard without an owner hands over.
    QTest::newRow("no format at all") << u"none"_s << QString() << u"ab"_s;
    QTest::newRow("an image only") << u"image/png"_s << QString() << u"ab"_s;
    // The limit is 7 and "ab" is there already, so five characters of the paste fit: the four of
    // its first line and the line break.
    QTest::newRow("text, through the filters") << u"text/plain"_s << u"貼り付け\nた長い文"_s << u"ab貼り付け\n"_s;
}

// Ctrl+V puts what was copied through the same filters as typing, and with
// nothing to take changes nothing (Qt 6.4 alone crashes on a clipboard that
// holds no format).
void TestFormWidgets::pasteIntoMultiLineField()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TextController controller;
    TextFieldOptions options;
    options.maxLines = 3;
    options.maxLength = 7;
    auto *field = place(new LabeledTextField(u"補足"_s, &controller, options));
    field->editor()->setFocus();
    // Text already in the field shows that a paste without text leaves it alone, and that a paste
    // with text goes in behind it.
    QTest::keyClicks(field->editor(), u"ab"_s);

    QClipboard *board = QGuiApplication::clipboard();
    // An empty format stands for a cleared clipboard, unlike "none", which puts up a data object
    // that offers no format.
    if (format.isEmpty()) {
        board->clear();
    } else {
        auto *data = new QMimeData;
        if (format == u"text/plain")
            data->setText(text);
        else if (format != u"none")
            data->setData(format, QByteArray("\x89PNG"));
        // The clipboard takes ownership of the data, so it is not deleted here.
        board->setMimeData(data);
    }
    QTest::keySequence(field->editor(), QKeySequence::Paste);
    QCOMPARE(controller.text(), expected);
}

void TestFormWidgets::fullMultiLineFieldDoesNotScroll_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("two lines") << 2 << u"一行目\n二行目"_s;
    QTest::newRow("three lines") << 3 << u"祖父母同居予定\n2世帯住宅\n猫2匹"_s;
    // Empty: a first line, and a second one typed until it wraps onto a third.
    QTest::newRow("three lines, one of them wrapped") << 3 << QString();
}

// A field that holds exactly its lines shows all of them: no scroll bar, the
// first line still in view.
void TestFormWidgets::fullMultiLineFieldDoesNotScroll()
{
    QFETCH(int, lines);
    QFETCH(QString, text);
    TextController controller;
    TextFieldOptions options;
    options.maxLines = lines;
    auto *field = place(new LabeledTextField(u"その他の家族構成（任意）"_s, &controller, options));
    auto *editor = qobject_cast<QPlainTextEdit *>(field->editor());
    QVERIFY(QTest::qWaitForWindowExposed(field->window()));
    editor->setFocus();
    // The wrapping row cannot come with a fixed text, because where a line wraps depends on the
    // font and the width. So text is added two characters at a time until the document is three
    // lines high. The loop can count this way because the layout of a QPlainTextEdit gives the
    // document height in lines, not in pixels.
    if (text.isEmpty()) {
        // A first line and a second one that wraps onto a third.
        GuiTest::typeText(editor, u"一行目"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        while (editor->document()->documentLayout()->documentSize().height() < lines)
            GuiTest::typeText(editor, u"長い"_s);
    } else {
        const QStringList parts = text.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                QTest::keyClick(editor, Qt::Key_Return);
            // Typing moves the cursor, and the editor scrolls to keep its cursor in view, so this
            // is what would push the first line out.
            GuiTest::typeText(editor, parts.at(i));
        }
    }
    // Makes sure the field is exactly full. With fewer lines the scroll bar checks below would
    // prove nothing.
    QCOMPARE(qRound(editor->document()->documentLayout()->documentSize().height()), lines);
    QCoreApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll to, and a value of 0 that the first line is
    // at the top.
    QCOMPARE(editor->verticalScrollBar()->maximum(), 0);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);

    // One line more than it holds: now it scrolls.
    QTest::keyClick(editor, Qt::Key_Return);
    GuiTest::typeText(editor, u"もう一行"_s);
    QTRY_VERIFY(editor->verticalScrollBar()->maximum() > 0);
}

// Both directions are covered: text set on the controller reaches the editor without a changed
// signal, while a key press reaches the controller and is reported once.
void TestFormWidgets::controllerAndFieldStayInStep()
{
    TextController controller(u"山田"_s, nullptr);
    auto *field = place(new LabeledTextField(u"お客様名"_s, &controller));
    auto *editor = qobject_cast<QLineEdit *>(field->editor());
    QSignalSpy changed(field, &LabeledTextField::changed);
    QCOMPARE(editor->text(), u"山田"_s);
    controller.setText(u"佐藤 一郎"_s);
    QCOMPARE(editor->text(), u"佐藤 一郎"_s);
    QCOMPARE(changed.size(), 0);

    editor->setFocus();
    // Puts the cursor at the end without selecting, so that Backspace removes just the last
    // character.
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(controller.text(), u"佐藤 一"_s);
    QCOMPARE(changed.size(), 1);
}

void TestFormWidgets::codeSetTextPassesFiltersUntouched()
{
    // Filters are for typing: a stored value is shown as it is.
    TextController controller(u"03-1234-5678"_s, nullptr);
    TextFieldOptions options;
    options.inputFormatters = {TextInputFilter::digitsOnly()};
    // The stored number has 12 characters and contains hyphens, so it breaks both rules.
    // QLineEdit's own maximum length would cut it, which is why the limit has to act on typing
    // alone.
    options.maxLength = 7;
    auto *field = place(new LabeledTextField(u"電話番号"_s, &controller, options));
    QCOMPARE(qobject_cast<QLineEdit *>(field->editor())->text(), u"03-1234-5678"_s);
    QCOMPARE(controller.text(), u"03-1234-5678"_s);
}

// QRect::bottom() is the last row inside the rectangle, so the gap needs a further 1 taken off: a
// label on rows 0 to 19 and an editor starting at row 28 give 28 - 19 - 1 = 8.
void TestFormWidgets::labelHintAndHelper()
{
    TextController controller;
    TextFieldOptions options;
    // The hint must not arrive as the placeholder of the QLineEdit, which the last check expects
    // to be empty.
    options.hint = u"例：1234567（ハイフンなし）"_s;
    options.helperText = u"住所は下の欄に入力してください。インターネット接続は不要です。"_s;
    options.autofillHints = {u"postalCode"_s};
    auto *field = place(new LabeledTextField(u"現住所 郵便番号"_s, &controller, options));
    auto *label = field->findChild<QLabel *>(u"fieldLabel"_s);
    QCOMPARE(label->text(), u"現住所 郵便番号"_s);
    QCOMPARE(label->font().pixelSize(), 15);
    QCOMPARE(label->font().weight(), QFont::DemiBold);
    // The editor stands 8 below the label line.
    QCOMPARE(field->editor()->geometry().top() - label->geometry().bottom() - 1, LabeledTextField::kLabelGap);
    QCOMPARE(field->findChild<QLabel *>(u"fieldHelper"_s)->text(), options.helperText);
    QCOMPARE(field->editor()->property("autofillHints").toStringList(), options.autofillHints);
    // The field has no label of its own inside the border, only the hint.
    QVERIFY(qobject_cast<QLineEdit *>(field->editor())->placeholderText().isEmpty());
}

// Return in a field with the Next action does two things: it reports submitted once and hands the
// focus to the field placed after it.
void TestFormWidgets::nextActionMovesFocus()
{
    TextController first;
    TextController second;
    TextFieldOptions next;
    next.textInputAction = TextInputAction::Next;
    auto *a = place(new LabeledTextField(u"お客様名"_s, &first, next));
    auto *b = place(new LabeledTextField(u"ふりがな"_s, &second));
    QSignalSpy submitted(a, &LabeledTextField::submitted);
    a->editor()->setFocus();
    QTest::keyClick(a->editor(), Qt::Key_Return);
    QCOMPARE(submitted.size(), 1);
    QVERIFY(b->editor()->hasFocus());
    // An on-screen keyboard asks the editor this to choose what its enter key shows.
    QCOMPARE(a->editor()->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyNext));
}

void TestFormWidgets::dropdownShowsOnlyKnownValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("index");
    QTest::newRow("absent") << QVariant() << -1;
    QTest::newRow("known") << QVariant(u"two"_s) << 1;
    QTest::newRow("unknown") << QVariant(u"平屋"_s) << -1;
}

// A value that is not among the entries is treated like none at all: nothing is selected, the text
// is empty and value() holds nothing, so an unknown stored value is never shown as if it were a
// choice.
void TestFormWidgets::dropdownShowsOnlyKnownValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, index);
    // An invalid QVariant in the table stands for no value being given.
    const std::optional<QString> given = value.isValid() ? std::optional(value.toString()) : std::nullopt;
    auto *field = place(new OutlineDropdownField(u"階数"_s, {{u"one"_s, u"1階建て"_s}, {u"two"_s, u"2階建て"_s}},
                                                 given));
    QCOMPARE(field->comboBox()->currentIndex(), index);
    QCOMPARE(field->value().has_value(), index >= 0);
    if (index < 0)
        QVERIFY(field->comboBox()->currentText().isEmpty());
    else
        QCOMPARE(field->comboBox()->currentText(), u"2階建て"_s);
}

void TestFormWidgets::dropdownReportsPicks()
{
    auto *field = place(new OutlineDropdownField(u"階数"_s, {{u"one"_s, u"1階建て"_s}, {u"two"_s, u"2階建て"_s}},
                                                 u"one"_s));
    QSignalSpy changed(field, &OutlineDropdownField::changed);
    // Setting the value from code is silent. It also moves the selection to the second entry, so
    // that the Up key below has an entry to go to.
    field->setValue(u"two"_s);
    QCOMPARE(changed.size(), 0);
    field->comboBox()->setFocus();
    QTest::keyClick(field->comboBox(), Qt::Key_Up);
    QCOMPARE(changed.size(), 1);
    // What is reported is the entry's value, "one", and not the label the user sees.
    QCOMPARE(changed.first().first().toString(), u"one"_s);
    QCOMPARE(field->value(), std::optional(u"one"_s));
}

// Compares the two widgets with each other, so the shared look can change in both, but not in one
// alone.
void TestFormWidgets::dropdownAndFieldLookAlike()
{
    TextController controller;
    auto *text = place(new LabeledTextField(u"お客様名"_s, &controller));
    auto *dropdown = place(new OutlineDropdownField(u"階数"_s, {{u"one"_s, u"1階建て"_s}}));
    QCOMPARE(dropdown->comboBox()->property("variant"), text->editor()->property("variant"));
    const auto *textLabel = text->findChild<QLabel *>(u"fieldLabel"_s);
    const auto *dropLabel = dropdown->findChild<QLabel *>(u"fieldLabel"_s);
    QCOMPARE(dropLabel->font(), textLabel->font());
    QCOMPARE(dropdown->comboBox()->geometry().top() - dropLabel->geometry().bottom() - 1,
             OutlineDropdownField::kLabelGap);
    QCOMPARE(dropdown->comboBox()->font().pixelSize(), 16);
}

void TestFormWidgets::sectionCardLayout()
{
    auto *content = new QLabel(u"中身"_s);
    auto *card = place(new SectionCard(u"お客様情報"_s, content));
    auto *title = card->findChild<QLabel *>(u"sectionCardTitle"_s);
    QCOMPARE(card->title(), u"お客様情報"_s);
    QCOMPARE(title->font().pixelSize(), 17);
    QCOMPARE(title->font().weight(), QFont::Bold);
    QCOMPARE(title->geometry().topLeft(), QPoint(SectionCard::kPadding, SectionCard::kPadding));
    QCOMPARE(content->geometry().top() - title->geometry().bottom() - 1, SectionCard::kTitleGap);
    // The content spans the card's width inside the padding.
    QCOMPARE(content->width(), card->width() - 2 * SectionCard::kPadding);
    // Both bottoms are the last row inside their rectangle, so here the plain difference is the
    // padding, without the - 1 used for the gap below the title.
    QCOMPARE(card->rect().bottom() - content->geometry().bottom(), SectionCard::kPadding);
}

// A status that changes with every keystroke repaints its line and never has
// the page around it laid out again.
void TestFormWidgets::statusLineChangesLayOutNothing()
{
    auto *line = place(new StatusLine);
    line->setAlignment(Qt::AlignHCenter);
    line->setText(u"下書きを保存中…"_s);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Delivers the layout requests caused by placing the line, so that they are not counted later.
    QCoreApplication::sendPostedEvents();
    const int height = line->height();
    QVERIFY(height >= line->fontMetrics().height());

    // Counts the layout requests that reach the window. It is destroyed at the end of the test,
    // before the window, and QObject then takes the filter off by itself.
    struct LayoutRequests final : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::LayoutRequest ? 1 : 0;
            // The event goes on to the window as usual; it is only counted.
            return false;
        }
    } requests;
    // The window holds the layout the line stands in, so a request made by the line would arrive
    // here.
    m_window->installEventFilter(&requests);
    // The last text, 400 characters, is far wider than the window of 600, so it would show a line
    // that wraps or asks for more room.
    for (const QString &text : {u"下書きを保存しました"_s, u"下書きを保存できませんでした"_s, QString(u'長').repeated(400)}) {
        line->setText(text);
        // Layout requests are posted, not sent, so they must be delivered here to be counted.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(line->text(), text);
        QCOMPARE(line->height(), height);
        // Heard as the line's name.
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(line);
        // The interface belongs to Qt's accessibility cache and is not deleted here.
        QCOMPARE(heard->role(), QAccessible::StaticText);
        QCOMPARE(heard->text(QAccessible::Name), text);
    }
    QCOMPARE(requests.count, 0);
}

// Creates the QApplication that widgets need. The test functions are found through the meta object
// and run in the order the class declares them, so one may be defined below this line.
QTEST_MAIN(TestFormWidgets)
// A paragraph's lines stand its line height apart; it remembers its height
// for a width, but never past a change of what the height depends on.
void TestFormWidgets::paragraphHeightFollowsItsText()
{
    auto *paragraph = qobject_cast<ParagraphLabel *>(AppText::paragraph(u"短い文"_s, AppTypography::bodyLarge));
    QVERIFY(paragraph);
    // Added behind the stretch and not through place(): this test only asks for heights, which
    // need no position on screen.
    m_layout->addWidget(paragraph);
    const int line = paragraph->lineHeight();
    // 16 * 1.45 is 23.2, which rounds to 23.
    QCOMPARE(line, qRound(16 * 1.45));

    QCOMPARE(paragraph->heightForWidth(300), line);
    // The next question is for the same width of 300 as the one just answered, so a height
    // remembered from the short text would show up as a single line.
    AppText::setParagraphText(paragraph, u"家づくりの希望とこれからの暮らしを整理できます。"_s.repeated(6));
    const int wide = paragraph->heightForWidth(300);
    QVERIFY(wide > 2 * line);
    // The height is a whole number of line heights, with nothing added for the first or last line.
    QCOMPARE(wide % line, 0);
    const int narrow = paragraph->heightForWidth(150);
    QVERIFY(narrow > wide);
    QCOMPARE(paragraph->text(), u"家づくりの希望とこれからの暮らしを整理できます。"_s.repeated(6));
    QCOMPARE(paragraph->accessibleName(), paragraph->text());

    AppText::setParagraphText(paragraph, u"一行目\n二行目"_s);
    // A line break in the text starts a new line even where the width would not need one.
    QCOMPARE(paragraph->heightForWidth(300), 2 * line);
    AppText::setParagraphText(paragraph, u"家づくりの希望とこれからの暮らしを整理できます。"_s.repeated(6));
    QCOMPARE(paragraph->heightForWidth(150), narrow);
    QFont larger = paragraph->font();
    larger.setPixelSize(larger.pixelSize() * 2);
    paragraph->setFont(larger);
    // Same text and same width as before, so only the doubled font can make it higher. A
    // remembered height would still equal narrow.
    QVERIFY(paragraph->heightForWidth(150) > narrow);
    const int large = paragraph->heightForWidth(150);
    paragraph->setContentsMargins(0, 10, 0, 10);
    // The margins add 10 above and 10 below. Left and right stay 0, so the lines wrap as before
    // and the difference is exactly 20.
    QCOMPARE(paragraph->heightForWidth(150), large + 20);
    // A width of 0 leaves no room for any character, yet the height has to stay positive.
    QVERIFY(paragraph->heightForWidth(0) > 0);
    QVERIFY(paragraph->minimumSizeHint().width() > 0);
    QVERIFY(paragraph->sizeHint().height() >= line);
}

#include "tst_form_widgets.moc"
