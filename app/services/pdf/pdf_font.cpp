#include "pdf_font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QTextBoundaryFinder>

#include <algorithm>
#include <mutex>

namespace {

// FreeType's library object does not guard itself: faces are made and done
// with under this lock, whichever thread cairo lets go of them on.
std::mutex &freeTypeMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Call with the lock held. One library for the whole process; it is never
// freed, since cairo may keep faces of it until the process ends.
FT_Library freeTypeLibrary()
{
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// What cairo's font face needs for as long as cairo keeps the face, which
// may be longer than the PdfFont: cairo holds on to recently used fonts.
struct FaceHolder
{
    QByteArray data;
    FT_Face face = nullptr;
};

const cairo_user_data_key_t kFaceHolderKey{};

void doneWithFace(FT_Face face)
{
    const std::lock_guard lock(freeTypeMutex());
    FT_Done_Face(face);
}

void dropFaceHolder(void *pointer)
{
    auto *holder = static_cast<FaceHolder *>(pointer);
    doneWithFace(holder->face);
    delete holder;
}

void dropBlobData(void *pointer)
{
    delete static_cast<QByteArray *>(pointer);
}

// Latin, Greek and Cyrillic runs are shaped as such, for their kerning and
// the font's Japanese forms of them; everything else as Japanese text, kana
// and kanji in one run (the font gives both the same features). Characters
// of no script of their own join the run they stand in.
hb_script_t shapingScript(hb_script_t script)
{
    switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
        return HB_SCRIPT_COMMON;
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
        return script;
    default:
        return HB_SCRIPT_HAN;
    }
}

} // namespace

std::shared_ptr<const PdfFont> PdfFont::fromData(const QByteArray &data, std::shared_ptr<const PdfFont> fallback)
{
    auto holder = std::make_unique<FaceHolder>();
    holder->data = data;
    {
        const std::lock_guard lock(freeTypeMutex());
        const FT_Library library = freeTypeLibrary();
        if (!library
            || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(holder->data.constData()),
                                  FT_Long(holder->data.size()), 0, &holder->face)
                   != 0)
            return nullptr;
    }
    if (!FT_IS_SFNT(holder->face) || !FT_IS_SCALABLE(holder->face) || holder->face->num_glyphs <= 1) {
        doneWithFace(holder->face);
        return nullptr;
    }

    // Outlines and advances as designed: the document is vector output and
    // its text is measured unhinted.
    cairo_font_face_t *cairoFace =
        cairo_ft_font_face_create_for_ft_face(holder->face, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS
        || cairo_font_face_set_user_data(cairoFace, &kFaceHolderKey, holder.get(), dropFaceHolder)
               != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        doneWithFace(holder->face);
        return nullptr;
    }
    holder.release(); // cairo's face owns it now

    std::shared_ptr<PdfFont> font(new PdfFont);
    font->m_data = data;
    font->m_fallback = std::move(fallback);
    font->m_cairoFace = cairoFace;

    auto *blobData = new QByteArray(data);
    hb_blob_t *blob = hb_blob_create(blobData->constData(), uint(blobData->size()), HB_MEMORY_MODE_READONLY,
                                     blobData, dropBlobData);
    hb_face_t *face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    font->m_unitsPerEm = qreal(hb_face_get_upem(face));
    const bool usable = hb_face_get_glyph_count(face) > 1;
    font->m_hbFont = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_make_immutable(font->m_hbFont);
    if (!usable)
        return nullptr;

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->m_hbFont, &extents);
    font->m_ascent = extents.ascender / font->m_unitsPerEm;
    font->m_descent = -extents.descender / font->m_unitsPerEm;
    return font;
}

PdfFont::~PdfFont()
{
    hb_font_destroy(m_hbFont);
    cairo_font_face_destroy(m_cairoFace);
}

quint32 PdfFont::glyphOf(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_hbFont, c, &glyph) ? glyph : 0;
}

std::vector<PdfFont::Glyph> PdfFont::shape(QStringView text) const
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(std::size_t(text.size()));
    shapeInto(glyphs, text, 0, text.size(), 0);
    if (!m_fallback)
        return glyphs;
    // Nearly every text has a glyph for every character and no emoji
    // selector: it is shaped once.
    const bool missing = std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph &glyph) { return glyph.index == 0; });
    if (!missing && !text.contains(QChar(0xFE0F)))
        return glyphs;
    const std::vector<std::pair<qsizetype, quint8>> runs = faceRuns(text, glyphs);
    if (runs.size() == 1 && runs.front().second == 0)
        return glyphs;
    std::vector<Glyph> mixed;
    mixed.reserve(glyphs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const qsizetype end = i + 1 < runs.size() ? runs[i + 1].first : text.size();
        face(runs[i].second).shapeInto(mixed, text, runs[i].first, end, runs[i].second);
    }
    return mixed;
}

namespace {

// Characters that show nothing of their own and need no glyph: joiners,
// variation selectors, tags.
bool isInvisible(char32_t c)
{
    return c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)
           || (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

std::vector<std::pair<qsizetype, quint8>> PdfFont::faceRuns(QStringView text, const std::vector<Glyph> &ownGlyphs) const
{
    // The characters this font drew as .notdef.
    std::vector<bool> missing(std::size_t(text.size()) + 1, false);
    for (const Glyph &glyph : ownGlyphs) {
        if (glyph.index == 0)
            missing[std::size_t(glyph.cluster)] = true;
    }
    std::vector<std::pair<qsizetype, quint8>> runs;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0 && start < text.size(); end = graphemes.toNextBoundary()) {
        bool ownMissing = false;
        bool emojiStyle = false;
        bool fallbackHasAll = true;
        for (qsizetype i = start; i < end; ++i) {
            ownMissing = ownMissing || missing[std::size_t(i)];
            char32_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            emojiStyle = emojiStyle || c == 0xFE0F;
            if (!isInvisible(c)) {
                // (Shaping may have merged the character into the cluster
                // before it: its own glyph is looked for too.)
                ownMissing = ownMissing || !hasGlyph(c);
                fallbackHasAll = fallbackHasAll && m_fallback->hasGlyph(c);
            }
        }
        const quint8 face = (ownMissing || emojiStyle) && fallbackHasAll ? 1 : 0;
        if (runs.empty() || runs.back().second != face)
            runs.emplace_back(start, face);
        start = end;
    }
    if (runs.empty())
        runs.emplace_back(0, quint8(0));
    return runs;
}

void PdfFont::shapeInto(std::vector<Glyph> &glyphs, QStringView text, qsizetype from, qsizetype to, quint8 face) const
{
    static const hb_language_t japanese = hb_language_from_string("ja", -1);
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    hb_buffer_t *buffer = hb_buffer_create();
    const auto *utf16 = reinterpret_cast<const uint16_t *>(text.utf16());
    const qreal scale = 1 / m_unitsPerEm;

    qsizetype runStart = from;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    const auto shapeRun = [&](qsizetype end) {
        if (end <= runStart)
            return;
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is the context, so that a run's first and
        // last characters are shaped knowing their neighbours.
        hb_buffer_add_utf16(buffer, utf16, int(text.size()), uint(runStart), int(end - runStart));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, runScript == HB_SCRIPT_COMMON ? HB_SCRIPT_HAN : runScript);
        hb_buffer_set_language(buffer, japanese);
        // An emoji's selectors and joiners left over after shaping are
        // dropped, not drawn as blank glyphs: a reader would take each for
        // a glyph as wide as the font's space.
        if (face == 1)
            hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        hb_shape(m_hbFont, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned int i = 0; i < count; ++i) {
            glyphs.push_back({infos[i].codepoint, face, qsizetype(infos[i].cluster), positions[i].x_advance * scale,
                              positions[i].x_offset * scale, positions[i].y_offset * scale});
        }
    };

    for (qsizetype i = from; i < to;) {
        char32_t c = text[i].unicode();
        qsizetype next = i + 1;
        if (QChar::isHighSurrogate(c) && next < to && text[next].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[next]);
            ++next;
        }
        const hb_script_t script = shapingScript(hb_unicode_script(unicode, c));
        if (script != HB_SCRIPT_COMMON && script != runScript) {
            if (runScript != HB_SCRIPT_COMMON) {
                shapeRun(i);
                runStart = i;
            }
            runScript = script;
        }
        i = next;
    }
    shapeRun(to);
    hb_buffer_destroy(buffer);
}
