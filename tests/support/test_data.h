#pragma once

#include "models/hearing_field_rows.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "utils/json.h"

#include <QDir>
#include <QFile>
#include <QString>

// The files the tests read: the shipped assets and the saved hearings in
// tests/data.
namespace TestData {

inline QString assetsDir()
{
    return QString::fromUtf8(POLANICA_TEST_ASSETS_DIR);
}

// The record of a saved hearing in tests/data; a missing file stops the test
// run, since every check on it would be meaningless.
inline HearingFormData sample(const QString &fileName)
{
    QFile file(QDir(QString::fromUtf8(POLANICA_TEST_DATA_DIR)).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data");
    const QByteArray text = file.readAll();
    return SavedHearing::fromJson(Json::parse(text.toStdString())).toFormData();
}

// The PDF's rows of the section it titles `pdfTitle`, before the page leaves
// out the unanswered ones.
inline Rows pdfRows(const HearingFormData &record, QStringView pdfTitle)
{
    const QList<HearingFieldRows::Section> sections = HearingFieldRows::sections(record);
    for (const HearingFieldRows::Section &section : sections) {
        if (section.pdfTitle == pdfTitle)
            return HearingFieldRows::rows(section, HearingFieldRows::View::Pdf, record);
    }
    qFatal("no such section");
}

} // namespace TestData
