#pragma once
// Printing a planner view to a PDF file page by page, and what poppler's
// pdfinfo and pdftotext read back from the file.
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <string>

#include "common/ui/planners/sp_base_planner.h"

namespace kx::test {

// Prints every page of PageCount; returns that count.
inline int PrintToPdf(TSPBasePlanner& planner, const QString& file) {
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    QPainter p(&pdf);
    const QRect page(0, 0, pdf.width(), pdf.height());
    const int pages = planner.PageCount(&p, page);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) pdf.newPage();
        planner.Print(&p, page, 0xFFFFFF, 0xE0E0E0, 0, 0x808080, i, false, false);
    }
    return pages;
}

inline std::string RunPoppler(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "error: " + program.toStdString() + " " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The "Pages:" of pdfinfo, -1 when it cannot tell.
inline int PdfPages(const QString& file) {
    const QString info = QString::fromStdString(RunPoppler("pdfinfo", {file}));
    const QRegularExpressionMatch m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline std::string PdfText(const QString& file) { return RunPoppler("pdftotext", {file, "-"}); }

}  // namespace kx::test
