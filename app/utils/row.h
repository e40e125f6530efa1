#pragma once

#include <QList>
#include <QString>

// One (label, value) pair of a summary, a card or the PDF.
struct Row
{
    QString label;
    QString value;

    friend bool operator==(const Row &, const Row &) = default;
};

using Rows = QList<Row>;

// Shown in place of a missing answer.
inline constexpr char16_t kUnansweredText[] = u"未入力";
