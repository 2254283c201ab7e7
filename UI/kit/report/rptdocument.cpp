/*
 * Turns a report's rows into A4 pages and paints them with the same measures for screen, printer
 * and PDF. The constructor indexes the fields and lays everything out at once; a page is then a
 * list of items with a top, a height and row numbers, and cell text is formed only when painting.
 * paintPage draws header, footer and items, fetching values by row through columnValue, columnText
 * and totalText. Printing and PDF export both go through paintAll, which scales the device to
 * points. layOut and the paint methods must agree on heights, since painting measures no heights
 * again.
 */
#include "kit/report/rptdocument.h"

#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>

using variant::Variant;
using variant::VbError;

namespace report {

namespace {

// Paper and type, in points.
constexpr double A4Width = 595.276, A4Height = 841.89;
constexpr double MarginX = 36, MarginTop = 34, MarginBottom = 30;
constexpr double FooterHeight = 18;
constexpr double TitleSize = 14, SubtitleSize = 10, BodySize = 8.5, SmallSize = 7.5;
constexpr double RowHeight = 13, CaptionHeight = 16, TotalHeight = 15;
constexpr double CellPad = 3;
constexpr double SlipPad = 6, SlipTitleHeight = 17, SlipGap = 10;
constexpr double MmToPt = 72.0 / 25.4;

const QColor Ink(0x20, 0x20, 0x20);
const QColor Accent(0x1f, 0x4e, 0x79);
const QColor Band(0xe8, 0xee, 0xf4);
const QColor GroupBand(0xf4, 0xf6, 0xf8);
const QColor Rule(0x90, 0x9c, 0xa8);

// A pixel size has to be whole, and four pixels to the point keep half sizes apart: 8.5 gives 34
// and 7.5 gives 30. Used outside drawText's quarter-scaled frame, the font would come out four
// times too large.
QFont font(double size, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(size * 4)));   // quarter points, scaled back by the painter
    f.setBold(bold);
    return f;
}

// Draws text in a box with the painter in points; fonts are made at four times their
// size for finer metrics, so the text is drawn in a quarter-scaled frame.
void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& f, Qt::Alignment align,
              bool elide = true)
{
    p.save();
    p.setFont(f);
    p.scale(0.25, 0.25);
    const QRectF big(box.x() * 4, box.y() * 4, box.width() * 4, box.height() * 4);
    const QString shown = elide ? QFontMetricsF(f).elidedText(text, Qt::ElideRight, big.width()) : text;
    p.drawText(big, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    p.restore();
}

// Draws a figure whole: one too wide for its box is drawn in a smaller size, never cut
// short, since a shortened amount reads as another amount.
void drawFigure(QPainter& p, const QRectF& box, const QString& text, QFont f, Qt::Alignment align)
{
    const double room = box.width() * 4;
    // Each step takes off a quarter of a point and stops at one pixel, even if the text is still
    // too wide. A 40 point cell has room for 160 units, so a figure of 170 units at size 34 is
    // tried at 33, 32 and on until it fits.
    for (int size = f.pixelSize(); size > 1 && QFontMetricsF(f).horizontalAdvance(text) > room;)
        f.setPixelSize(--size);
    drawText(p, box, text, f, align, false);
}

// A date column's value for no date (the day 30 December 1899, a time of day at most),
// shown as a date: it shows empty, never as 30/12/1899 or a time of day. A column formatted
// as a time alone shows its time.
bool noDate(const Variant& v, const QString& format)
{
    if (v.type() != Variant::Type::Date || !variant::IsNoDay(v.toDate()))
        return false;
    // An empty format counts as a date format. A d or a y means the format shows a day, so the
    // value is blanked; hh:nn has neither and keeps its time.
    return format.isEmpty() || format.contains(QLatin1Char('d'), Qt::CaseInsensitive)
           || format.contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

bool isNumber(const Variant& v)
{
    return v.isNumericType() && v.type() != Variant::Type::Boolean && v.type() != Variant::Type::Date;
}

} // namespace

ReportDocument::ReportDocument(ReportDefinition def, ReportData data, std::vector<Formula> formulas)
    : m_def(std::move(def)), m_data(std::move(data)), m_formulas(std::move(formulas))
{
    // The index must exist before layOut runs, because finding the group breaks reads values
    // through fieldValue.
    for (size_t i = 0; i < m_data.fields.size(); ++i)
        m_fieldIndex.insert(m_data.fields[i].key(), int(i));
    m_printedAt = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    layOut();
}

QSizeF ReportDocument::pageSize() const
{
    return m_def.landscape ? QSizeF(A4Height, A4Width) : QSizeF(A4Width, A4Height);
}

// Gives Null for a row out of range and for a field the query did not select, so callers can pass
// -1 for no row at all. Each row must hold one value per entry of m_data.fields, in the same
// order.
Variant ReportDocument::fieldValue(int row, const FieldRef& ref) const
{
    const auto it = m_fieldIndex.constFind(ref.key());
    if (row < 0 || row >= rowCount() || it == m_fieldIndex.cend())
        return Variant::null();
    return m_data.rows[size_t(row)][size_t(*it)];
}

// The first name that matches without case wins, and an unknown name gives Null. Its position in
// m_def.formulas is used for m_formulas too, so both must keep the same order. With row -1 fields
// are Null, but a formula of plain text still gives its text, so a title can show criteria on a
// report without rows.
Variant ReportDocument::formulaValue(int row, const QString& name) const
{
    for (size_t i = 0; i < m_def.formulas.size(); ++i) {
        if (m_def.formulas[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return m_formulas[i].evaluate([&](const FieldRef& f) { return fieldValue(row, f); });
    }
    return Variant::null();
}

Variant ReportDocument::columnValue(int row, const ColumnDef& col) const
{
    return col.formulaName.isEmpty() ? fieldValue(row, col.field) : formulaValue(row, col.formulaName);
}

// An onlyNonZero column turns a numeric zero into empty text. The slip painting relies on this to
// leave an amount out, so zero must not come back as "0" there.
QString ReportDocument::columnText(int row, const ColumnDef& col) const
{
    const Variant v = columnValue(row, col);
    if (v.isNull() || v.isEmpty() || noDate(v, col.format) || (col.onlyNonZero && isNumber(v) && v.toDouble() == 0))
        return QString();
    return col.format.isEmpty() ? v.toString() : variant::Format(v, col.format);
}

// Replaces {Table.Field} and {@name} by the row's values and copies the text between them as it
// is. With the value 200605, "Periode {PayCheck.PayPeriod}." becomes "Periode 200605."; a Null
// leaves nothing in its place. Values come from toString, not from a column's format.
QString ReportDocument::expand(const QString& text, int row) const
{
    static const QRegularExpression re(QStringLiteral("\\{(@?)([^}]*)\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        Variant v;
        if (!m.captured(1).isEmpty()) {
            v = formulaValue(row, m.captured(2));
        } else {
            const QString inner = m.captured(2);
            const int dot = int(inner.indexOf(QLatin1Char('.')));
            // The first dot parts table from field. Without a dot, or with nothing before it, v
            // stays unset and the braces vanish from the result.
            if (dot > 0)
                v = fieldValue(row, {inner.left(dot).trimmed(), inner.mid(dot + 1).trimmed()});
        }
        if (!v.isNull() && !v.isEmpty())
            out += v.toString();
    }
    out += text.mid(last);
    return out;
}

QString ReportDocument::title() const
{
    // Fields take the first row's values; without rows, -1 makes them Null, so they drop out and
    // the plain words remain.
    return expand(m_def.title, rowCount() ? 0 : -1);
}

void ReportDocument::layOut()
{
    const QSizeF paper = pageSize();
    const double width = paper.width() - 2 * MarginX;

    // The columns share the paper's width in the proportions of their widths.
    double total = 0;
    for (const ColumnDef& c : m_def.columns)
        total += c.widthMm * MmToPt;
    // Columns of 30 and 60 mm in portrait share the 523.276 points of the body as about 174.4 and
    // 348.9. Slips do not use these widths: paintItem divides a slip evenly by slipColumns.
    const double scale = m_def.slipLayout ? 1.0 : width / total;
    for (const ColumnDef& c : m_def.columns)
        m_colWidths.push_back(c.widthMm * MmToPt * scale);

    // Must add up to what paintHeader draws: title, optional subtitle, 8 points around the rule,
    // then the caption band and 4 points below it. A portrait list without subtitle starts at 34 +
    // 21 + 8 + 20 = 83. Changing one side alone makes the first row overlap the header or leaves a
    // gap.
    m_bodyTop = MarginTop + TitleSize * 1.5 + (m_def.subtitle.isEmpty() ? 0 : SubtitleSize * 1.6) + 8
                + (m_def.slipLayout ? 0 : CaptionHeight + 4);
    const double bodyBottom = paper.height() - MarginBottom - FooterHeight;

    m_pages.assign(1, Page{});
    double y = m_bodyTop;
    // Puts an item at y, or at the top of a new page if it would pass the bottom. keepWithNext
    // asks for room below the item without using it up. An item too tall for a page stays on the
    // empty page instead of opening another. In portrait the bottom is 793.89, so from 83 a page
    // takes 54 detail rows; a 55th would end at 798.
    auto place = [&](Item item, double keepWithNext = 0) {
        if (y + item.height + keepWithNext > bodyBottom && !m_pages.back().empty()) {
            m_pages.emplace_back();
            y = m_bodyTop;
        }
        item.y = y;
        y += item.height;
        m_pages.back().push_back(item);
    };

    const int n = rowCount();
    if (m_def.slipLayout) {
        // Rounded up: 7 columns in 2 slip columns need 4 lines, so the slip is 17 + 52 + 12 = 81
        // points high and takes 91 with its gap. paintItem must count the lines the same way.
        const int lines = (int(m_def.columns.size()) + m_def.slipColumns - 1) / m_def.slipColumns;
        const double h = SlipTitleHeight + lines * RowHeight + 2 * SlipPad;
        for (int r = 0; r < n; ++r) {
            Item it{Item::Kind::Slip, 0, h + SlipGap, r};
            place(it);
        }
        return;
    }

    int groupStart = 0;
    for (int r = 0; r < n; ++r) {
        if (m_def.grouped) {
            // A group ends where the value differs from the row before, so its rows must be
            // adjacent; selectSql sorts by the group field first for this. Values A, A, B give a
            // subtotal over rows 0 to 1 and a new header at row 2.
            const bool newGroup = r == 0
                || !fieldValue(r, m_def.groupBy).equals(fieldValue(r - 1, m_def.groupBy), true);
            if (newGroup) {
                if (r > 0)
                    place({Item::Kind::GroupTotal, 0, TotalHeight + 6, -1, groupStart, r - 1});
                groupStart = r;
                // The extra row height keeps a header from standing last on a page, away from its
                // first detail row.
                place({Item::Kind::GroupHeader, 0, RowHeight + 5, r}, RowHeight);
            }
        }
        place({Item::Kind::Detail, 0, RowHeight, r});
    }
    // The loop closes a group only when the next one starts, so the last group is closed here.
    if (m_def.grouped && n > 0)
        place({Item::Kind::GroupTotal, 0, TotalHeight + 6, -1, groupStart, n - 1});
    // Without rows the range is 0 to -1, which paintItem takes as nothing to add up. The height
    // holds two lines, the totals and the row count.
    place({Item::Kind::GrandTotal, 0, TotalHeight * 2 + 4, -1, 0, n - 1});
}

QString ReportDocument::totalText(const ColumnDef& col, int firstRow, int lastRow) const
{
    if (col.total == ColumnDef::Total::Count) {
        int count = 0;
        for (int r = firstRow; r <= lastRow; ++r) {
            const Variant v = columnValue(r, col);
            count += (!v.isNull() && !v.isEmpty()) ? 1 : 0;
        }
        return variant::Format(Variant(int32_t(count)), QStringLiteral("#,##0"));
    }
    double sum = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const Variant v = columnValue(r, col);
        // Text that reads as a number is added too, so amounts kept in text fields count. Dates,
        // Booleans and other text are passed over.
        if (isNumber(v) || (v.type() == Variant::Type::String && variant::IsNumeric(v)))
            sum += v.toDouble();
    }
    return col.format.isEmpty() ? Variant(sum).toString() : variant::Format(Variant(sum), col.format);
}

void ReportDocument::paintHeader(QPainter& p, int page) const
{
    const QSizeF paper = pageSize();
    const double width = paper.width() - 2 * MarginX;
    double y = MarginTop;
    p.setPen(Accent);
    drawText(p, QRectF(MarginX, y, width * 0.75, TitleSize * 1.5), title(), font(TitleSize, true), Qt::AlignLeft);
    p.setPen(Ink);
    drawText(p, QRectF(MarginX + width * 0.6, y, width * 0.4, TitleSize * 1.5),
             QStringLiteral("Dicetak: ") + m_printedAt, font(SmallSize), Qt::AlignRight);
    y += TitleSize * 1.5;
    if (!m_def.subtitle.isEmpty()) {
        drawText(p, QRectF(MarginX, y, width, SubtitleSize * 1.6), expand(m_def.subtitle, rowCount() ? 0 : -1),
                 font(SubtitleSize), Qt::AlignLeft);
        y += SubtitleSize * 1.6;
    }
    y += 4;
    p.setPen(QPen(Accent, 1.2));
    p.drawLine(QPointF(MarginX, y), QPointF(MarginX + width, y));
    y += 4;

    // A slip carries its captions beside its values, so only a list gets the caption band.
    if (!m_def.slipLayout) {
        p.fillRect(QRectF(MarginX, y, width, CaptionHeight), Band);
        p.setPen(Ink);
        double x = MarginX;
        for (size_t i = 0; i < m_def.columns.size(); ++i) {
            const ColumnDef& c = m_def.columns[i];
            drawText(p, QRectF(x + CellPad, y, columnWidth(i) - 2 * CellPad, CaptionHeight), c.caption,
                     font(BodySize, true), c.align);
            x += columnWidth(i);
        }
        p.setPen(QPen(Rule, 0.6));
        p.drawLine(QPointF(MarginX, y + CaptionHeight), QPointF(MarginX + width, y + CaptionHeight));
    }

    // Footer: the report's file and the page number.
    const double fy = paper.height() - MarginBottom - FooterHeight + 4;
    p.setPen(QPen(Rule, 0.5));
    p.drawLine(QPointF(MarginX, fy), QPointF(MarginX + width, fy));
    p.setPen(Ink);
    drawText(p, QRectF(MarginX, fy + 2, width / 2, FooterHeight - 4), QFileInfo(m_def.fileName).fileName(),
             font(SmallSize), Qt::AlignLeft);
    drawText(p, QRectF(MarginX + width / 2, fy + 2, width / 2, FooterHeight - 4),
             QStringLiteral("Halaman %1 dari %2").arg(page + 1).arg(pageCount()), font(SmallSize), Qt::AlignRight);
}

void ReportDocument::paintItem(QPainter& p, const Item& item) const
{
    const double width = pageSize().width() - 2 * MarginX;
    p.setPen(Ink);
    switch (item.kind) {
    case Item::Kind::GroupHeader: {
        const QRectF box(MarginX, item.y + 3, width, RowHeight + 1);
        p.fillRect(box, GroupBand);
        const QString text = m_def.groupHeader.isEmpty() ? fieldValue(item.row, m_def.groupBy).toString()
                                                         : expand(m_def.groupHeader, item.row);
        p.setPen(Accent);
        drawText(p, box.adjusted(CellPad, 0, -CellPad, 0), text, font(BodySize + 0.5, true), Qt::AlignLeft);
        break;
    }
    case Item::Kind::Detail: {
        double x = MarginX;
        for (size_t i = 0; i < m_def.columns.size(); ++i) {
            const ColumnDef& c = m_def.columns[i];
            const QRectF cell(x + CellPad, item.y, columnWidth(i) - 2 * CellPad, RowHeight);
            // The raw value decides, since the text is already formatted: a figure is shrunk to
            // fit, anything else may be shortened with an ellipsis.
            if (isNumber(columnValue(item.row, c)))
                drawFigure(p, cell, columnText(item.row, c), font(BodySize), c.align);
            else
                drawText(p, cell, columnText(item.row, c), font(BodySize), c.align);
            x += columnWidth(i);
        }
        p.setPen(QPen(QColor(0xdd, 0xe2, 0xe8), 0.4));
        p.drawLine(QPointF(MarginX, item.y + RowHeight), QPointF(MarginX + width, item.y + RowHeight));
        break;
    }
    case Item::Kind::GroupTotal:
    case Item::Kind::GrandTotal: {
        const bool grand = item.kind == Item::Kind::GrandTotal;
        const double top = item.y + 2;
        p.setPen(QPen(grand ? Accent : Rule, grand ? 1.0 : 0.6));
        p.drawLine(QPointF(MarginX, top), QPointF(MarginX + width, top));
        p.setPen(Ink);
        // The label goes into the first column without a total, and only once. Its box is as wide
        // as the body because that column may be too narrow for it. Without rows, a column that
        // has a total stays blank.
        bool labelled = false;
        double x = MarginX;
        for (size_t i = 0; i < m_def.columns.size(); ++i) {
            const ColumnDef& c = m_def.columns[i];
            const QRectF cell(x + CellPad, top, columnWidth(i) - 2 * CellPad, TotalHeight);
            if (c.total != ColumnDef::Total::None && item.lastRow >= item.firstRow)
                drawFigure(p, cell, totalText(c, item.firstRow, item.lastRow), font(BodySize, true), c.align);
            else if (!labelled && c.total == ColumnDef::Total::None)
                drawText(p, QRectF(cell.x(), cell.y(), width, cell.height()),
                         grand ? QStringLiteral("Total")
                               : QStringLiteral("Subtotal (%1 data)").arg(item.lastRow - item.firstRow + 1),
                         font(BodySize, true), Qt::AlignLeft, false);
            labelled = labelled || c.total == ColumnDef::Total::None;
            x += columnWidth(i);
        }
        if (grand)
            drawText(p, QRectF(MarginX + CellPad, top + TotalHeight, width, TotalHeight),
                     QStringLiteral("Jumlah data: %1").arg(rowCount()), font(BodySize), Qt::AlignLeft);
        break;
    }
    case Item::Kind::Slip: {
        const double h = item.height - SlipGap;
        const QRectF box(MarginX, item.y, width, h);
        p.setPen(QPen(Rule, 0.8));
        p.drawRect(box);
        const QRectF titleBox(MarginX, item.y, width, SlipTitleHeight);
        // Inset by half the pen's 0.8 points, so the band does not paint over the frame drawn just
        // before.
        p.fillRect(titleBox.adjusted(0.4, 0.4, -0.4, 0), Band);
        p.setPen(Accent);
        drawText(p, titleBox.adjusted(SlipPad, 0, -SlipPad, 0), expand(m_def.slipTitle, item.row),
                 font(BodySize + 1, true), Qt::AlignLeft);
        p.setPen(Ink);
        const int cols = m_def.slipColumns;
        const int lines = (int(m_def.columns.size()) + cols - 1) / cols;
        const double colWidth = (width - 2 * SlipPad) / cols;
        for (size_t i = 0; i < m_def.columns.size(); ++i) {
            const ColumnDef& c = m_def.columns[i];
            // The place stays blank and later entries keep theirs, so an amount is found at the
            // same spot on each slip.
            if (c.onlyNonZero && columnText(item.row, c).isEmpty())
                continue;   // an amount this slip does not carry
            const int col = int(i) / lines, line = int(i) % lines;
            const double x = MarginX + SlipPad + col * colWidth;
            const double y = item.y + SlipTitleHeight + SlipPad + line * RowHeight;
            const double gutter = col + 1 < cols ? 12 : 0;
            drawText(p, QRectF(x, y, colWidth * 0.5, RowHeight), c.caption, font(BodySize), Qt::AlignLeft);
            const QRectF value(x + colWidth * 0.5, y, colWidth * 0.5 - gutter, RowHeight);
            const QFont valueFont = font(BodySize, c.total != ColumnDef::Total::None);
            if (isNumber(columnValue(item.row, c)))
                drawFigure(p, value, columnText(item.row, c), valueFont, c.align);
            else
                drawText(p, value, columnText(item.row, c), valueFont, c.align);
        }
        break;
    }
    }
}

// A page out of range paints nothing. A scale the caller has set stays in force, which is how
// paintAll and a zoomed view can share this method.
void ReportDocument::paintPage(QPainter& p, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintHeader(p, page);
    for (const Item& item : m_pages[size_t(page)])
        paintItem(p, item);
    p.restore();
}

void ReportDocument::setUpPrinter(QPrinter& printer) const
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(m_def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Puts the origin at the paper's corner instead of inside the printer's margins, as paintAll
    // expects.
    printer.setFullPage(true);
    printer.setDocName(title());
}

bool ReportDocument::paintAll(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, pageCount()) - 1 : pageCount() - 1;
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The device's full paper in device pixels, mapped to points.
    const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    // The scale comes from the full paper, margins included, so the device's origin must be the
    // paper's corner. At 300 dots per inch A4 is about 2480 pixels wide, which makes a point about
    // 4.17 pixels.
    p.scale(paper.width() / pageSize().width(), paper.height() / pageSize().height());
    for (int page = first; page <= last; ++page) {
        // begin has already opened the first page; calling newPage for it too would put out a
        // blank sheet.
        if (page > first)
            device.newPage();
        paintPage(p, page);
    }
    return p.end();
}

void ReportDocument::exportPdf(const QString& path) const
{
    QPdfWriter writer(path);
    // Zero margins do for the PDF what setFullPage does for a printer.
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          m_def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0))))
        throw VbError(ErrReportOutput, QStringLiteral("Cannot set up the PDF page"), QStringLiteral("Report"));
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("Salvora"));
    if (!paintAll(writer))
        throw VbError(ErrReportOutput, QStringLiteral("Cannot write the file %1").arg(path), QStringLiteral("Report"));
}

} // namespace report
