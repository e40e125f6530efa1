// The application shell: the first page, dialogs, a message and a page with
// one of every shared widget.

#include "scene.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/choice_chip.h"
#include "widgets/expansion_tile.h"
#include "widgets/filter_chip.h"
#include "widgets/labeled_text_field.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/page_scaffold.h"
#include "widgets/radio_group.h"
#include "widgets/radio_list_tile.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/text_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

// Lines widgets up from the left; the stretch at the end takes the spare width. The layout gives
// the widgets to the holder, which has no parent until the caller adds it to a layout of its own.
QWidget *row(std::initializer_list<QWidget *> widgets, int spacing = 8)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return holder;
}

// A page with one of every shared widget, in states worth looking at.
PageScaffold *widgetKitPage()
{
    // The page is returned without being pushed, so each caller decides when to show and settle
    // it.
    auto *page = new PageScaffold(u"計画概要"_s);
    QVBoxLayout *column = page->contentLayout();

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(16);
    // The controllers are not widgets in the layout, so they are parented to the form, which keeps
    // them alive as long as the fields that point to them.
    auto *name = new TextController(u"山田 太郎"_s, form);
    auto *postal = new TextController(form);
    auto *memo = new TextController(form);
    formLayout->addWidget(new LabeledTextField(u"お客様名"_s, name));
    TextFieldOptions postalOptions;
    postalOptions.keyboardType = KeyboardType::Number;
    postalOptions.hint = u"例：1234567（ハイフンなし）"_s;
    // The filter and the limit work together: only digits, and at most seven of them, which fits
    // the hint's example without a hyphen.
    postalOptions.inputFormatters = {TextInputFilter::digitsOnly()};
    postalOptions.maxLength = 7;
    postalOptions.helperText = u"住所は下の欄に入力してください。インターネット接続は不要です。"_s;
    formLayout->addWidget(new LabeledTextField(u"現住所 郵便番号"_s, postal, postalOptions));
    // Each pair repeats one text, so what is stored and what is shown are the same. The last
    // argument has to equal one of them for that entry to be the selected one.
    formLayout->addWidget(new OutlineDropdownField(
        u"階数"_s, {{u"1階建て"_s, u"1階建て"_s}, {u"2階建て"_s, u"2階建て"_s}, {u"3階建て"_s, u"3階建て"_s}},
        u"2階建て"_s));
    TextFieldOptions memoOptions;
    memoOptions.maxLines = 3;
    memoOptions.hint = u"補足があれば記入"_s;
    memoOptions.textInputAction = TextInputAction::Done;
    formLayout->addWidget(new LabeledTextField(u"その他メモ（任意）"_s, memo, memoOptions));
    auto *sameAddress = new CheckboxListTile(u"計画地は現住所と同じ"_s, u"チェックすると計画地入力を省略します"_s);
    // One tile is checked and the next is left unchecked, so both states stand in the same
    // picture.
    sameAddress->setChecked(true);
    formLayout->addWidget(sameAddress);
    formLayout->addWidget(new CheckboxListTile(u"計画地なし"_s, u"土地が未定の場合はこちらを選択"_s));
    column->addWidget(new SectionCard(u"計画の概要"_s, form));
    column->addSpacing(20);

    auto *choices = new QWidget;
    auto *choicesLayout = new QVBoxLayout(choices);
    choicesLayout->setContentsMargins(0, 0, 0, 0);
    choicesLayout->setSpacing(8);
    // Only this chip has a variable, because it is the one to be checked; the others are made in
    // place and stay in their initial state.
    auto *withWhom = new FilterChip(u"家族と"_s);
    withWhom->setChecked(true);
    choicesLayout->addWidget(row({new FilterChip(u"一人で"_s), new FilterChip(u"夫婦・パートナーと"_s), withWhom,
                                  new FilterChip(u"友人と"_s), new FilterChip(u"ペットと"_s)}));
    // The group is never added to a layout. Its parent keeps it alive for as long as the chips it
    // connects.
    auto *persons = new RadioGroup(choices);
    auto *self = new ChoiceChip(u"ご本人"_s);
    auto *partner = new ChoiceChip(u"配偶者・パートナー"_s);
    persons->addButton(self, u"ご本人"_s);
    persons->addButton(partner, u"配偶者・パートナー"_s);
    // The value has to be one of those given to addButton() above, which is how the group finds
    // the chip to select.
    persons->setValue(u"ご本人"_s);
    choicesLayout->addWidget(row({self, partner}));
    auto *units = new RadioGroup(choices);
    units->setToggleable(true);
    auto *squareMetres = new RadioListTile(u"㎡"_s);
    auto *tsubo = new RadioListTile(u"坪"_s);
    units->addButton(squareMetres, u"㎡"_s);
    units->addButton(tsubo, u"坪"_s);
    units->setValue(u"坪"_s);
    // A fixed horizontal policy holds each tile at the width of its size hint, so the two units
    // stand next to each other and the rest of the row stays empty.
    squareMetres->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    tsubo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    choicesLayout->addWidget(row({squareMetres, tsubo}, 0));
    // Makes three dense tiles and checks only the last, so the loop shows the compact form in both
    // states.
    for (const QString &direction : {u"北"_s, u"東"_s, u"南"_s}) {
        auto *tile = new CheckboxListTile(direction);
        tile->setDense(true);
        tile->setChecked(direction == u"南"_s);
        choicesLayout->addWidget(tile);
    }
    column->addWidget(new SectionCard(u"選択の部品"_s, choices));
    column->addSpacing(20);

    auto *lifestyle = new Card;
    // The card gets its own colour and no margins, so the tile inside reaches its edges; the story
    // text brings its own margins instead.
    lifestyle->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *lifestyleLayout = new QVBoxLayout(lifestyle);
    lifestyleLayout->setContentsMargins(0, 0, 0, 0);
    auto *tile = new ExpansionTile(u"暮らしの振り返り"_s);
    tile->setSubtitle(u"最初に書いた想いを、家づくりの手がかりに"_s);
    QLabel *story = AppText::paragraph(u"休日の夜は、家族と大きな画面で映画を楽しみます。"_s,
                                       TextStyle{16, 400, 1.7});
    story->setContentsMargins(20, 0, 20, 16);
    tile->setBody(story);
    // Opened here because a picture of the closed tile would not show the story set as its body.
    tile->setExpanded(true);
    lifestyleLayout->addWidget(tile);
    column->addWidget(lifestyle);
    column->addSpacing(20);

    // These go straight into the page's column and not through row(), so each stands on a line of
    // its own, with fixed gaps of 12 between them.
    QPushButton *back = AppButtons::outlined(u"戻る"_s);
    QPushButton *next = AppButtons::filled(u"次へ"_s);
    QPushButton *draft = AppButtons::outlined(u"一時保存してトップへ"_s);
    AppButtons::setIcon(draft, AppIcons::save);
    column->addWidget(back);
    column->addSpacing(12);
    column->addWidget(next);
    column->addSpacing(12);
    column->addWidget(draft);
    return page;
}

} // namespace

QList<Scenario> shellScenarios()
{
    // shell_home has an empty action: the home page is already the first page of the stack when
    // the scenario starts. The dialog and snack bar scenarios also work on that page and push
    // nothing.
    return {
        {u"shell_home"_s, kWindow, [](Scene &) {}},
        {u"shell_dialog"_s, kWindow,
         [](Scene &scene) {
             QWidget *home = scene.stack()->firstPage();
             // No answer() follows, so the dialog is still open when the picture is taken.
             AppDialog::showMessage(home, u"入力エラー"_s, u"電話番号の下4桁を入力してください"_s,
                                    {{u"OK"_s, AppDialog::ButtonKind::Filled, 1}}, true, home);
         }},
        {u"shell_dialog_two_actions"_s, kWindow,
         [](Scene &scene) {
             QWidget *home = scene.stack()->firstPage();
             // The two buttons carry different numbers, 0 for keeping and 1 for deleting, and
             // different kinds, so the picture shows a text button beside a filled one.
             AppDialog::showMessage(home, u"この端末の下書きを削除しますか？"_s,
                                    u"この下書きの回答を削除します。保存済みの回答は残ります。"_s,
                                    {{u"残す"_s, AppDialog::ButtonKind::Text, 0},
                                     {u"削除する"_s, AppDialog::ButtonKind::Filled, 1}},
                                    true, home);
         }},
        {u"shell_snack_bar"_s, kWindow,
         [](Scene &scene) {
             SnackBar::showMessage(scene.stack()->firstPage(),
                                   u"該当する一時保存データがありません（電話番号下4桁を確認してください）"_s);
         }},
        {u"shell_widget_kit"_s, kWindow,
         [](Scene &scene) {
             // Scene::push() constructs the page itself from its arguments and cannot take one
             // that is already built. The stack is therefore used directly, and the settle() that
             // push() would have done is called by hand.
             scene.stack()->push(widgetKitPage());
             settle();
         }},
        {u"shell_widget_kit_end"_s, kWindow,
         [](Scene &scene) {
             PageScaffold *page = widgetKitPage();
             scene.stack()->push(page);
             settle();
             // Comes after settle(), because the scroll bar's maximum is known only once the page
             // has been laid out. The pointer kept from widgetKitPage() makes this second step
             // possible.
             scrollToEnd(page);
         }},
    };
}

} // namespace Review
