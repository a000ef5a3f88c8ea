// Printing the views: the three refusals, the page count of fixed rows,
// every view in a PDF file as poppler reads it back, and pages too small
// for their lanes still printing at the smallest font instead of
// shrinking for ever.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"
#include "day_fixture.h"
#include "view_kinds.h"
#include "view_printing.h"

namespace kx {
namespace {

using test::At;
using test::Monday;
using test::TView;
using test::Views;
using test::AddItems;

// Each case spoils one argument and leaves the others valid, so the message can only come from
// that one. Pages count from 1, which makes 0 as wrong as 99.
TEST(PlannerPrint, RefusalsNameTheirCause) {
    for (const TView& v : Views()) {
        std::unique_ptr<TSPBasePlanner> planner = v.make();
        QImage image(400, 400, QImage::Format_RGB32);
        // Declared after the image so that it is destroyed first; a painter must end before its
        // device goes away.
        QPainter p(&image);
        struct TCase {
            QPainter* painter;
            QRect r;
            int page;
            const char* error;
        } cases[] = {
            {nullptr, QRect(0, 0, 400, 400), 1, "A Canvas is required for printing"},
            {&p, QRect(10, 10, 0, 100), 1, "An invalid printing area has been specified"},
            {&p, QRect(0, 0, 400, 400), 0, "The requested page is out of range"},
            {&p, QRect(0, 0, 400, 400), 99, "The requested page is out of range"},
        };
        for (const TCase& c : cases) {
            try {
                planner->Print(c.painter, c.r, 0xFFFFFF, 0xC0C0C0, 0, 0, c.page, false, false);
                // Reached only if Print returned without throwing.
                ADD_FAILURE() << v.name << ": " << c.error;
            } catch (const ESPPlannerError& e) {
                // Only the planner's own error type is caught, so an exception of another type
                // fails the test.
                EXPECT_STREQ(e.what(), c.error) << v.name;
            }
        }
    }
}

TEST(PlannerPrint, EveryViewPrintsItsPagesAndItsMonth) {
    QTemporaryDir dir;
    for (const TView& v : Views()) {
        // The source is declared before the planner and so outlives it in every round.
        TSPCustomSource source;
        std::unique_ptr<TSPBasePlanner> planner = v.make();
        AddItems(source);
        planner->SetSource(&source);
        const QString file = dir.filePath(QString(v.name) + ".pdf");
        const int pages = test::PrintToPdf(*planner, file);
        // Compares the pages found in the file with the number the printing reported.
        EXPECT_EQ(test::PdfPages(file), pages) << v.name;
        // Of these views only the day needs a second page. The name is turned into a std::string
        // so that its characters are compared.
        EXPECT_EQ(pages, std::string(v.name) == "day" ? 2 : 1) << v.name;
        const std::string text = test::PdfText(file);
        EXPECT_NE(text.find(SPMonthName(3).toStdString()), std::string::npos) << v.name << ": " << text;
        EXPECT_NE(text.find("Meeting"), std::string::npos) << v.name;
    }
}

TEST(PlannerPrint, TheDayOnPaperNamesItsResourcesDaysAndHours) {
    QTemporaryDir dir;
    // Both groupings must name the same resources, days and hours, though they nest days and
    // resources in opposite order.
    for (TSPGroupBy groupBy : {grDate, grResource}) {
        TSPCustomSource source;
        std::unique_ptr<TSPBasePlanner> planner = test::Made<TSPDayPlanner>([&](auto& p) {
            p.SetDate(Monday());
            p.SetDayCount(2);
            p.SetGroupBy(groupBy);
            p.Resources().Add("Anna");
            p.Resources().Add("Bert");
            p.PrintLinesPerRow = 2;
        });
        planner->SetSource(&source);
        // The grouping's number keeps the two files apart in the shared folder.
        const QString file = dir.filePath(QString("grouped%1.pdf").arg(groupBy));
        ASSERT_EQ(test::PrintToPdf(*planner, file), 2);
        const std::string text = test::PdfText(file);
        // The last entry is the title's range of days: two days from Monday, 11 March.
        for (const char* word : {"Anna", "Bert", "00:00", "01:00", "11. - 12."})
            EXPECT_NE(text.find(word), std::string::npos) << groupBy << " " << word << ": " << text;
        // The second page starts with the hour of its first row.
        const size_t second = text.find('\f');
        ASSERT_NE(second, std::string::npos);
        EXPECT_NE(text.find(":", second), std::string::npos);
    }
}

TEST(PlannerPrint, FortyLanesOnA6PrintInEveryView) {
    QTemporaryDir dir;
    for (const TView& v : Views()) {
        TSPCustomSource source;
        std::unique_ptr<TSPBasePlanner> planner = v.make();
        source.BeginUpdate();
        // Every second item is all-day. The other twenty all cover 8:00 to 9:00, as they end
        // between 9:00 and 13:00, so in a day view they need twenty lanes side by side.
        for (int i = 0; i < 40; ++i)
            source.AddItem("", "lane " + std::to_string(i), Monday() + At(8), Monday() + At(9 + i % 5), i % 2 == 0);
        source.EndUpdate();
        planner->SetSource(&source);
        QPdfWriter pdf(dir.filePath(QString(v.name) + "-a6.pdf"));
        // Page size and resolution are set before the painter starts the first page, and before
        // the size is read, as width and height are in dots at that resolution.
        pdf.setPageSize(QPageSize(QPageSize::A6));
        pdf.setResolution(300);
        QPainter p(&pdf);
        const QRect page(0, 0, pdf.width(), pdf.height());
        EXPECT_NO_THROW(planner->Print(&p, page, 0xFFFFFF, 0xC0C0C0, 0, 0, 1, false, true)) << v.name;
        EXPECT_GT(planner->PrintLayout().TextHeight, 0) << v.name;
        // Printing may try smaller fonts on the way, but must leave the planner's own print font
        // as it was.
        EXPECT_EQ(planner->PrintFont.pointSizeF(), 10) << v.name;  // restored
    }
}

TEST(PlannerPrint, FixedRowsSpreadOverPages) {
    test::TDayFixture f;
    QImage image(600, 800, QImage::Format_RGB32);
    QPainter p(&image);
    // PageCount also fills the print layout, so the layout below may be read only after this call.
    const int pages = f.planner->PageCount(&p, image.rect());
    const auto& l = f.planner->PrintLayout();
    // Integer division counts whole rows only; a row that would be cut goes to the next page.
    const int perPage = l.Cells.height() / l.RowHeight;
    // Rounds up, so a partly filled last page counts: at 20 rows per page, 48 rows give 67 / 20 =
    // 3 pages.
    EXPECT_EQ(pages, (f.planner->RowCount() + perPage - 1) / perPage);
    // Makes sure that the loop below prints more than a first page.
    EXPECT_GT(pages, 1);
    for (int page = 1; page <= pages; ++page)
        EXPECT_NO_THROW(f.planner->Print(&p, image.rect(), 0xFFFFFF, 0xC0C0C0, 0, 0, page, false, false));
}

TEST(PlannerPrint, LineWidthFollowsTheResolution) {
    test::TDayFixture f;
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("day.pdf"));
    pdf.setResolution(600);
    QPainter p(&pdf);
    // Called for the layout it computes; the count itself does not matter here. Five dots at 600
    // per inch are about 0.2 mm.
    f.planner->PageCount(&p, QRect(0, 0, 4000, 6000));
    EXPECT_EQ(f.planner->PrintLayout().LineWidth, 5);
}

TEST(PlannerPrint, AllDayLanesOnA6StillPrint) {
    // 40 lanes fit at a smaller font; 150 do not fit even at 4 pt, where the
    // font stops shrinking and the layout clips.
    for (int lanes : {40, 150}) {
        test::TDayFixture f;
        f.source.BeginUpdate();
        for (int i = 0; i < lanes; ++i) f.source.AddItem("", "lane " + std::to_string(i), Monday(), Monday() + 1, true);
        f.source.EndUpdate();
        // All items cover the same day, so each needs a lane of its own; without that the page
        // would not be crowded enough to test the shrinking.
        ASSERT_EQ(f.planner->AllDayLines(), lanes);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("a6.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A6));
        pdf.setResolution(300);
        QPainter p(&pdf);
        const QRect page(0, 0, pdf.width(), pdf.height());
        const qreal points = f.planner->PrintFont.pointSizeF();
        EXPECT_NO_THROW(f.planner->Print(&p, page, 0xFFFFFF, 0xC0C0C0, 0, 0, 1, false, true));
        EXPECT_EQ(f.planner->PrintFont.pointSizeF(), points);  // restored
        QFont smallest = f.planner->PrintFont;
        // The font shrinks in whole points and never below 4, so the smallest size depends on the
        // start: 10 pt ends at 4, and 10.5 pt would end at 4.5.
        smallest.setPointSizeF(points - std::floor(points - 4));
        // Measured for the PDF device, as the same point size has another height in dots on the
        // screen.
        const int floorHeight = QFontMetrics(smallest, &pdf).height();
        if (lanes == 150)
            EXPECT_EQ(f.planner->PrintLayout().TextHeight, floorHeight);
        else
            EXPECT_GT(f.planner->PrintLayout().TextHeight, floorHeight);
    }
}

}  // namespace
}  // namespace kx
