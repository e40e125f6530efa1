#include "home_screen.h"

#include "theme/app_icons.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHouseIconSize = 96;

} // namespace

HomeScreen::HomeScreen(QWidget *parent)
    : PageScaffold(QString(), Margins::NoKeyboard, parent)
    , m_startButton(AppButtons::filled(u"家づくりの希望を整理する"_s))
    , m_resumeByPhoneButton(AppButtons::outlined(u"電話番号の下4桁で再開"_s))
    , m_savedAnswersButton(AppButtons::outlined(u"保存した回答を見る・直す"_s))
{
    setObjectName(u"homeScreen"_s);

    QLabel *heading = AppText::label(u"ソラミネ"_s, AppTypography::headlineSmall);
    heading->setObjectName(u"homeHeading"_s);

    auto *house = new QLabel;
    house->setObjectName(u"homeHouseIcon"_s);
    house->setAlignment(Qt::AlignCenter);
    house->setPixmap(AppIcons::pixmap(AppIcons::homeOutlined, kHouseIconSize, AppColors::color(AppColors::primary),
                                      devicePixelRatioF()));
    house->setAccessibleName(u"住まい"_s);

    QLabel *lead = AppText::paragraph(u"質問に答えながら、家づくりの希望とこれからの暮らしを整理できます"_s,
                                      AppTypography::withSize(AppTypography::bodyLarge, 15),
                                      AppColors::onSurfaceVariant);
    lead->setObjectName(u"homeLead"_s);

    m_startButton->setObjectName(u"startInterviewButton"_s);
    m_resumeByPhoneButton->setObjectName(u"resumeByPhoneButton"_s);
    m_savedAnswersButton->setObjectName(u"openSavedAnswersButton"_s);
    AppButtons::setIcon(m_savedAnswersButton, AppIcons::folderOpen);

    QLabel *note = AppText::paragraph(u"名前や電話番号を入れる前でも、この端末に途中の回答を保存できます。\n"
                                      u"電話番号を入力したあとの一時保存は、下4桁でも再開できます。"_s,
                                      TextStyle{AppTypography::bodyMedium.pixelSize,
                                                AppTypography::bodyMedium.weight, 1.5},
                                      AppColors::onSurfaceVariant);
    note->setObjectName(u"homeNote"_s);

    QVBoxLayout *column = contentLayout();
    column->addSpacing(24);
    column->addWidget(heading);
    column->addSpacing(18);
    column->addWidget(house);
    column->addSpacing(20);
    column->addWidget(lead);
    column->addSpacing(40);
    column->addWidget(m_startButton);
    column->addSpacing(12);
    column->addWidget(m_resumeByPhoneButton);
    column->addSpacing(12);
    column->addWidget(m_savedAnswersButton);
    column->addSpacing(14);
    column->addWidget(note);

    connect(m_startButton, &QPushButton::clicked, this, &HomeScreen::startNewInterview);
    connect(m_resumeByPhoneButton, &QPushButton::clicked, this, &HomeScreen::resumeByPhone);
    connect(m_savedAnswersButton, &QPushButton::clicked, this, &HomeScreen::openSavedAnswers);
}

void HomeScreen::startNewInterview()
{
    // Leads nowhere until the lifestyle reflection page exists.
}

void HomeScreen::resumeByPhone()
{
    // Leads nowhere until the telephone resume flow exists.
}

void HomeScreen::openSavedAnswers()
{
    // Leads nowhere until the saved answers list exists.
}
